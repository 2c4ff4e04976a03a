#pragma once
#include <memory>
#include <vector>

#include "capture_log.h"
#include "loop.h"
#include "master_controls.h"
#include "capture/capture_session.h"

class QTimer;
class QWidget;
class TShape;

namespace console {
class WindowServices;
}

// The "Modo Master" tab: builds its controls on `sheet`; the capture runs on
// Timer1 and lights the form's activity indicator around each wait.
class MasterTab {
public:
    MasterTab(QWidget* sheet, MasterControls& controls, console::WindowServices& window, bool& captureRunning,
              QTimer* timer1, TShape* activity);

    // The tab's controls whose click opens the port, or that choose which
    // port opens: the form hands them to WindowServices::SetPortControls. A
    // new control of that kind is added here.
    std::vector<QWidget*> PortControls() const;

    void btCAPClick();
    void Timer1Timer();
    void rbPROT1Click();
    void Abandon() { capture_->Abandon(); }

private:
    void BuildLayout(QWidget* sheet, console::WindowServices& window);
    void CaptureOnce();
    void Started();
    void Ended();
    uint8_t SelectedProtocol() const;
    vr52lq::CaptureAnswer SelectedAnswer() const;

    MasterControls& c_;
    TShape* activity_;
    std::unique_ptr<console::Loop> capture_;
    std::unique_ptr<CaptureLog> log_;
};
