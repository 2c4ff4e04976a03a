#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "capture_log.h"
#include "capture_summary_panel.h"
#include "exchange/frame_exchange.h"
#include "master_captions.h"
#include "master_tab.h"
#include "capture/capture_session.h"
#include "text/messages.h"
#include "tshape.h"
#include "window_services.h"

// The master-mode capture: the reader talks by itself; each tick of Timer1
// reads what it sent and, in the confirming protocol, answers it. The session
// itself (speed, lines, answers) is the core's CaptureSession, as in the tool.

namespace msg = vr52lq::msg;
using console::WindowServices;

namespace {
// A reader at the line's limit sends 83 frames a second. Pumping the window's
// messages after every line would repaint the log as often, which a slow
// display (a remote desktop, Wine) cannot keep up with; every 20 ms keeps the
// window as responsive.
constexpr qint64 kPumpEveryMs = 20;
// The log takes the lines of a tick together (capture_log.h); a tick that
// goes on shows what it read at least this often.
constexpr qint64 kShowEveryMs = 100;
// A tick hands the window back after this many frames (about 0.4 s at the
// line's limit), so that a stop click ends the capture even when frames keep
// queuing faster than they are shown.
constexpr int kMostFramesPerTick = 32;
} // namespace

MasterTab::MasterTab(QWidget* sheet, MasterControls& controls, WindowServices& window, bool& captureRunning,
                     QTimer* timer1, TShape* activity)
    : c_(controls), activity_(activity)
{
    BuildLayout(sheet, window);
    log_ = std::make_unique<CaptureLog>(c_.Memo2);
    capture_ = std::make_unique<console::Loop>(
        window,
        console::LoopSettings{
            .button = c_.btCAP,
            .startCaption = kStartCaptureCaption,
            .stopCaption = kStopCaptureCaption,
            .running = &captureRunning,
            .timer = timer1,
            .openFailureText = msg::kOpenFailNaoFoiPossivel,
            .prepare = [this] { vr52lq::CaptureSession(SelectedProtocol()).SetBaudRate(); },
            .unprepare = [] { vr52lq::CaptureSession::RestoreBaudRate(); },
            .started = [this] { Started(); },
            .tick = [this] { CaptureOnce(); },
            .ended = [this] { Ended(); },
            .log = c_.Memo2,
        });
}

void MasterTab::btCAPClick()
{
    capture_->Click();
}

void MasterTab::Timer1Timer()
{
    capture_->Tick();
}

void MasterTab::Started()
{
    c_.Memo2->clear();
    c_.Panel3->setEnabled(false);
    for (const std::string& line : vr52lq::CaptureSession(SelectedProtocol()).StartLines())
        WindowServices::AddLine(c_.Memo2, line);
    c_.pnRESUMO->CaptureStarted();
}

void MasterTab::Ended()
{
    vr52lq::CaptureSession::RestoreBaudRate();
    c_.Panel3->setEnabled(true);
    WindowServices::AddLine(c_.Memo2, vr52lq::CaptureSession::EndLine());
    c_.pnRESUMO->CaptureEnded();
}

uint8_t MasterTab::SelectedProtocol() const
{
    return c_.rbPROT3->isChecked() ? vr52lq::kConfirmingProtocol : c_.rbPROT2->isChecked() ? 1 : 0;
}

vr52lq::CaptureAnswer MasterTab::SelectedAnswer() const
{
    if (c_.rbCONF1->isChecked())
        return vr52lq::CaptureAnswer::Acknowledge;
    if (c_.rbCONF2->isChecked())
        return vr52lq::CaptureAnswer::Relay;
    if (c_.rbCONF3->isChecked())
        return vr52lq::CaptureAnswer::Beep;
    return vr52lq::CaptureAnswer::None;
}

// The first frame may be waited for, with the indicator lit; the lines of
// the tick are shown together at its end, or every kShowEveryMs while it
// lasts, and before a frame is answered in the confirming protocol; the
// window's messages are pumped between lines at most every kPumpEveryMs.
void MasterTab::CaptureOnce()
{
    activity_->setVisible(true);
    WindowServices::ProcessMessages();
    QElapsedTimer sincePump, sinceShown;
    sincePump.start();
    sinceShown.start();
    const uint8_t protocol = SelectedProtocol();
    vr52lq::CaptureSession(protocol).ReadFrames(
        SelectedAnswer(), kMostFramesPerTick,
        [this, protocol, &sincePump, &sinceShown](const std::string& line) {
            log_->Add(line);
            // The answer's exchange can take seconds: its frame is shown first.
            if (protocol == vr52lq::kConfirmingProtocol || sinceShown.elapsed() >= kShowEveryMs) {
                log_->Show();
                sinceShown.restart();
            }
            if (sincePump.elapsed() >= kPumpEveryMs) {
                WindowServices::ProcessMessages();
                sincePump.restart();
            }
        },
        vr52lq::byERR, {}, &c_.pnRESUMO->Recorder());
    log_->Show();
    activity_->setVisible(false);
    WindowServices::ProcessMessages();
}
