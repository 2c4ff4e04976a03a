#pragma once
#include <cstdint>

#include "config_controls.h"

class QWidget;

// The "Configurações" tab: the port choice sets PortNumber, the head choice
// the protocol library's HeadAddress.
class ConfigTab {
public:
    ConfigTab(QWidget* sheet, ConfigControls& controls, int32_t& portNumber);

    void cbSERChange();
    void cbCABChange();

private:
    ConfigControls& c_;
    int32_t& portNumber_;
};
