#pragma once
#include "serial_number_controls.h"

class QWidget;

namespace console {
class WindowServices;
}

// The "Número de Série" tab: builds its controls on `sheet` and handles them.
class SerialNumberTab {
public:
    SerialNumberTab(QWidget* sheet, SerialNumberControls& controls, console::WindowServices& window);

    void Button31Click();
    void Button35Click();
    void Button36Click();

private:
    SerialNumberControls& c_;
    console::WindowServices& window_;
};
