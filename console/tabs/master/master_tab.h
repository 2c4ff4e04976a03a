#pragma once
#include <memory>

#include "loop.h"
#include "master_controls.h"

class QTimer;
class QWidget;

namespace console {
class WindowServices;
}

// The "Modo Master" tab: builds its controls on `sheet`; the capture runs on
// Timer1.
class MasterTab {
public:
    MasterTab(QWidget* sheet, MasterControls& controls, console::WindowServices& window, bool& captureRunning,
              QTimer* timer1);

    void btCAPClick();
    void Timer1Timer();
    void rbPROT1Click();
    void Abandon() { capture_->Abandon(); }

private:
    void BuildLayout(QWidget* sheet, console::WindowServices& window);
    void CaptureOnce();
    void ReportDiscardedInput();
    void Started();
    void Ended();
    uint8_t SelectedProtocol() const;
    void AnswerCapturedTag() const;

    MasterControls& c_;
    std::unique_ptr<console::Loop> capture_;
};
