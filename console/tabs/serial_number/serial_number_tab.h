#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "serial_number_controls.h"
#include "serial_number_record.h"

class QWidget;

namespace console {
class WindowServices;
}

// The "Número de Série" tab: builds its controls on `sheet` and handles them.
class SerialNumberTab {
public:
    SerialNumberTab(QWidget* sheet, SerialNumberControls& controls, console::WindowServices& window);

    // The tab's controls whose click opens the port, or that choose which
    // port opens: the form hands them to WindowServices::SetPortControls. A
    // new control of that kind is added here.
    std::vector<QWidget*> PortControls() const;

    void Button31Click();
    void Button35Click();
    void Button36Click();
    void btPROXClick();
    void btREGClick();

private:
    void buildLayout(QWidget* sheet);
    // Opens the port, writes and reads back, logs the lines; nullopt when the
    // port did not open.
    std::optional<vr52lq::SerialWriteReport> writeTag(int32_t serial);

    SerialNumberControls& c_;
    console::WindowServices& window_;
    SerialNumberRecord record_;
    QWidget* sheet_;
};
