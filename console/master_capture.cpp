#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "captured_tag.h"
#include "frame_exchange.h"
#include "loop_captions.h"
#include "messages.h"
#include "reader_commands.h"
#include "report_lines.h"
#include "serial_link.h"
#include "tform1.h"
#include "tshape.h"

// The master-mode capture: the reader talks by itself; each tick of Timer1
// reads one frame and, in the confirming protocol, answers it.

namespace msg = vr52lq::msg;

namespace {
constexpr int32_t kNormalBaud = 19200;
constexpr int32_t kStandardProtocolBaud = 9600;

uint8_t selectedProtocol(const TForm1& form)
{
    return form.rbPROT3->isChecked() ? 2 : form.rbPROT2->isChecked() ? 1 : 0;
}

// Its outcome is not shown: the next frame tells whether the reader goes on.
void answerCapturedTag(const TForm1& form)
{
    if (form.rbCONF1->isChecked())
        vr52lq::CmdAcknowledge(vr52lq::byERR);
    else if (form.rbCONF2->isChecked())
        vr52lq::CmdPulseRelay(200, vr52lq::byERR);
    else if (form.rbCONF3->isChecked())
        vr52lq::CmdBeep(vr52lq::byERR);
}
} // namespace

void TForm1::btCAPClick()
{
    if (btCAP->text() != QString::fromUtf8(console::kStartCaptureCaption)) {
        CaptureRunning = false; // the running or next tick ends the capture
        return;
    }
    vr52lq::BaudRate = rbPROT1->isChecked() ? kStandardProtocolBaud : kNormalBaud;
    if (!StartLoop(btCAP, console::kStopCaptureCaption, CaptureRunning, Timer1, msg::kOpenFailNaoFoiPossivel)) {
        vr52lq::BaudRate = kNormalBaud;
        return;
    }
    Memo2->clear();
    Panel3->setEnabled(false);
    AddLine(Memo2, vr52lq::SpeedLine(vr52lq::BaudRate));
    AddLine(Memo2, std::string(msg::kCapturing));
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    const uint8_t protocol = selectedProtocol(*this);
    spA->setVisible(true);
    ProcessMessages();

    std::string frame, tag;
    int32_t value = 0;
    if (vr52lq::ReadCapturedTag(protocol, frame, tag, value, vr52lq::byERR)) {
        AddLine(Memo2, vr52lq::CaptureLine(frame, tag, value));
        ProcessMessages();
        if (protocol == 2)
            answerCapturedTag(*this);
    }
    spA->setVisible(false);
    ProcessMessages();

    if (CaptureRunning) {
        Timer1->start();
        return;
    }
    btCAP->setText(QString::fromUtf8(console::kStartCaptureCaption));
    vr52lq::BaudRate = kNormalBaud;
    Panel3->setEnabled(true);
    vr52lq::ClosePortIfOpen();
    AddLine(Memo2, std::string(msg::kCaptureEnded));
}
