#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "profile_controls.h"

class QLineEdit;
class QWidget;
class TShape;

namespace console {
class WindowServices;
}
namespace vr52lq {
struct ProfileResult;
struct ProfileRun;
}

// "Perfil do leitor": saves the reader's settings and list to a profile
// file, applies one to the reader, and compares the reader with one. Each is
// one action on the port (busy cursor, spA lit, the window alive, "Cancelar"
// heard before every setting and list block); its result opens in a dialog
// that can be saved as text.
class ProfileGroup {
public:
    // `sheet` is the "Configurações" tab, already holding the port box;
    // `portNumber` the port every action opens; `relayTimeEdit` the slave
    // tab's relay time field (Edit7), the one place the relay time is known,
    // since the reader cannot tell it.
    ProfileGroup(QWidget* sheet, console::WindowServices& window, const int32_t& portNumber,
                 const QLineEdit* relayTimeEdit, TShape* spA);

    ProfileControls& Controls() { return c_; }
    // The buttons that open the port.
    std::vector<QWidget*> PortControls() const;

    void btPSALClick();
    void btPAPLClick();
    void btPCMPClick();
    // "Cancelar" (and closing the window): an operation under way stops
    // before its next setting or list block.
    void Cancel();

private:
    class UnderWay;
    void BuildLayout(QWidget* sheet);
    vr52lq::ProfileRun Run() const;
    // Runs `operation` on the open port; false when the port did not open.
    bool RunOnPort(const std::function<vr52lq::ProfileResult(uint8_t& err)>& operation,
                   vr52lq::ProfileResult& result);

    ProfileControls c_;
    console::WindowServices& window_;
    const int32_t& portNumber_;
    const QLineEdit* relayTimeEdit_;
    TShape* spA_;
    bool running_ = false;
    bool cancelAsked_ = false;
};
