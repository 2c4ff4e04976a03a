#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "frame_exchange.h"
#include "loop_captions.h"
#include "messages.h"
#include "reader_commands.h"
#include "report_lines.h"
#include "serial_link.h"
#include "tform1.h"
#include "tshape.h"

// "Start Slave": a tag read every 500 ms on one connection held open from the
// start click to the tick that sees the stop.

namespace msg = vr52lq::msg;

void TForm1::Button34Click()
{
    if (Button34->text() != QString::fromUtf8(console::kStartSlaveCaption)) {
        SlavePolling = false; // the running or next tick ends the loop
        return;
    }
    if (StartLoop(Button34, console::kStopSlaveCaption, SlavePolling, Timer4, msg::kOpenFailASerial))
        AddLine(Memo1, std::string(msg::kPollStarted));
}

void TForm1::Timer4Timer()
{
    Timer4->stop();
    spA->setVisible(true);
    ProcessMessages();

    std::string text;
    int32_t value = 0;
    if (vr52lq::CmdReadTag(false, text, value, vr52lq::byERR))
        AddLine(Memo1, vr52lq::ReadTagLine(text, value));
    else
        AddLine(Memo1, std::string(msg::kCommErrorLine));
    spA->setVisible(false);

    if (SlavePolling) {
        Timer4->start();
        return;
    }
    Button34->setText(QString::fromUtf8(console::kStartSlaveCaption));
    vr52lq::ClosePortIfOpen();
    AddLine(Memo1, std::string(msg::kCaptureEnded));
}
