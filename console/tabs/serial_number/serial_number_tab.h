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
    void btCONFClick();

private:
    void buildLayout(QWidget* sheet);
    // Opens the port, writes and reads back, logs the lines; nullopt when the
    // port did not open.
    std::optional<vr52lq::SerialWriteReport> writeTag(int32_t serial);
    // "Conferir no tag" for `serial` (that record only, with `id`): reads
    // the tag back and logs what the record made of it.
    void settle(int32_t serial, std::optional<int64_t> id);
    std::optional<vr52lq::SerialReadReport> readTag(int32_t serial);
    void offerSettle(); // btCONF while the last write's outcome is unknown

    SerialNumberControls& c_;
    console::WindowServices& window_;
    SerialNumberRecord record_;
    QWidget* sheet_;
};
