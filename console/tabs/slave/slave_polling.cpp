#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "exchange/frame_exchange.h"
#include "reports/report_lines.h"
#include "reader/reader_commands.h"
#include "slave_captions.h"
#include "slave_tab.h"
#include "text/messages.h"
#include "tshape.h"
#include "window_services.h"

// "Start Slave": a tag read every 500 ms on one connection held open from the
// start click to the tick that sees the stop.

namespace msg = vr52lq::msg;
using console::WindowServices;

SlaveTab::SlaveTab(QWidget* sheet, SlaveControls& controls, WindowServices& window, bool& slavePolling, QTimer* timer4,
                   TShape* activity)
    : c_(controls), window_(window), activity_(activity)
{
    // The controls must exist before the two steps below: ConnectHandlers uses their pointers, and
    // LoopSettings copies those of Button34 and Memo1.
    BuildLayout(sheet);
    ConnectHandlers();
    polling_ = std::make_unique<console::Loop>(
        window, console::LoopSettings{
                    .button = c_.Button34,
                    .startCaption = kStartSlaveCaption,
                    .stopCaption = kStopSlaveCaption,
                    .running = &slavePolling,
                    .timer = timer4,
                    .openFailureText = msg::kOpenFailASerial,
                    .started = [this] { WindowServices::AddLine(c_.Memo1, msg::kPollStarted); },
                    .tick = [this] { PollOnce(); },
                    .ended = [this] { WindowServices::AddLine(c_.Memo1, msg::kCaptureEnded); },
                    .log = c_.Memo1,
                });
}

void SlaveTab::Button34Click()
{
    polling_->Click();
}

void SlaveTab::Timer4Timer()
{
    polling_->Tick();
}

void SlaveTab::PollOnce()
{
    // Showing a widget only schedules its painting, so pending events are processed before the
    // read occupies the thread.
    activity_->setVisible(true);
    WindowServices::ProcessMessages();
    std::string text;
    int32_t value = 0;
    // The first argument is fixed, so cbE1 has no effect on polling. A failed read adds a line and
    // does not end the loop here.
    if (vr52lq::CmdReadTag(false, text, value, vr52lq::byERR))
        WindowServices::AddLine(c_.Memo1, vr52lq::ReadTagLine(text, value));
    else
        WindowServices::AddLine(c_.Memo1, msg::kCommErrorLine);
    activity_->setVisible(false);
}
