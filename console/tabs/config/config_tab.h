#pragma once
#include <cstdint>
#include <vector>

#include "config_controls.h"

class QWidget;

// The "Configurações" tab: the port choice sets PortNumber, the head choice
// the protocol library's HeadAddress, and the device chooser binds the chosen
// COM number to a device, saved for the user (the command-line tool's
// bindings too).
class ConfigTab {
public:
    ConfigTab(QWidget* sheet, ConfigControls& controls, int32_t& portNumber);

    // The tab's controls whose click opens the port, or that choose which
    // port opens: the form hands them to WindowServices::SetPortControls. A
    // new control of that kind is added here.
    std::vector<QWidget*> PortControls() const;

    void cbSERChange();
    void cbCABChange();
    void cbDEVChange();
    void btATUClick();

    // Shows the device the chosen COM number opens and where that comes from.
    void ShowPortDevice();

private:
    void BuildDeviceChooser(QWidget* box);
    int ChosenPort() const;

    ConfigControls& c_;
    int32_t& portNumber_;
};
