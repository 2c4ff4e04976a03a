#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "master_captions.h"
#include "master_tab.h"
#include "monitor/monitor_inbox.h"
#include "operations/report_lines.h"
#include "reader/captured_tag.h"
#include "reader/reader_commands.h"
#include "text/messages.h"
#include "tshape.h"
#include "window_services.h"

// The master-mode capture: the reader talks by itself; each tick of Timer1
// reads one frame and, in the confirming protocol, answers it.

namespace msg = vr52lq::msg;
using console::WindowServices;

namespace {
constexpr int32_t kNormalBaud = 19200;
constexpr int32_t kStandardProtocolBaud = 9600;
constexpr uint8_t kConfirmingProtocol = 2;
} // namespace

MasterTab::MasterTab(QWidget* sheet, MasterControls& controls, WindowServices& window, bool& captureRunning,
                     QTimer* timer1)
    : c_(controls)
{
    BuildLayout(sheet);
    capture_ = std::make_unique<console::Loop>(
        window,
        console::LoopSettings{
            .button = c_.btCAP,
            .startCaption = kStartCaptureCaption,
            .stopCaption = kStopCaptureCaption,
            .running = &captureRunning,
            .timer = timer1,
            .openFailureText = msg::kOpenFailNaoFoiPossivel,
            .prepare = [this] { vr52lq::BaudRate = c_.rbPROT1->isChecked() ? kStandardProtocolBaud : kNormalBaud; },
            .unprepare = [] { vr52lq::BaudRate = kNormalBaud; },
            .started = [this] { Started(); },
            .tick = [this] { CaptureOnce(); },
            .ended = [this] { Ended(); },
            .log = c_.Memo2,
            .reopens = true,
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
    WindowServices::AddLine(c_.Memo2, vr52lq::SpeedLine(vr52lq::BaudRate));
    WindowServices::AddLine(c_.Memo2, msg::kCapturing);
    console::MonitorCaptureProtocol(SelectedProtocol());
}

void MasterTab::Ended()
{
    vr52lq::BaudRate = kNormalBaud;
    c_.Panel3->setEnabled(true);
    WindowServices::AddLine(c_.Memo2, msg::kCaptureEnded);
}

uint8_t MasterTab::SelectedProtocol() const
{
    return c_.rbPROT3->isChecked() ? kConfirmingProtocol : c_.rbPROT2->isChecked() ? 1 : 0;
}

// Its outcome is not shown: the next frame tells whether the reader goes on.
void MasterTab::AnswerCapturedTag() const
{
    if (c_.rbCONF1->isChecked())
        vr52lq::CmdAcknowledge(vr52lq::byERR);
    else if (c_.rbCONF2->isChecked())
        vr52lq::CmdPulseRelay(200, vr52lq::byERR);
    else if (c_.rbCONF3->isChecked())
        vr52lq::CmdBeep(vr52lq::byERR);
}

// The first frame may be waited for; the whole frames already queued behind
// it are taken by the same tick, each exactly as the first, so that the log
// keeps up with a reader that sends back to back.
void MasterTab::CaptureOnce()
{
    const uint8_t protocol = SelectedProtocol();
    c_.spA->setVisible(true);
    WindowServices::ProcessMessages();

    do {
        std::string frame, tag;
        int32_t value = 0;
        if (vr52lq::ReadCapturedTag(protocol, frame, tag, value, vr52lq::byERR)) {
            WindowServices::AddLine(c_.Memo2, vr52lq::CaptureLine(frame, tag, value));
            WindowServices::ProcessMessages();
            if (protocol == kConfirmingProtocol)
                AnswerCapturedTag();
        }
    } while (!vr52lq::PortHungUp() && vr52lq::InputQueueCount() >= vr52lq::CapturedFrameLength(protocol));
    ReportDiscardedInput();

    c_.spA->setVisible(false);
    WindowServices::ProcessMessages();
}

void MasterTab::ReportDiscardedInput()
{
    if (const uint64_t discarded = vr52lq::TakeDiscardedInput())
        WindowServices::AddLine(c_.Memo2, vr52lq::DiscardedInputText(discarded));
}
