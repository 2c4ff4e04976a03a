// "Enviar" and the sequence of the "Tag Ativo" tab: the packet the tab
// describes, once per click or once per Timer3 tick.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "active_tag.h"
#include "conversion_error.h"
#include "decimal_text.h"
#include "frame_exchange.h"
#include "input_conversions.h"
#include "messages.h"
#include "report_lines.h"
#include "serial_link.h"
#include "text_edge.h"
#include "tform1.h"
#include "tick_count.h"
#include "tradiogroup.h"
#include "ui_hooks.h"

namespace {
constexpr const char* kSequenceStart = "Iniciar";
constexpr const char* kSequenceStop = "Parar";
constexpr uint8_t kReadAll = 0;
// The whole-memory listing is long; the sequence gives the reader this time
// before the next packet.
constexpr auto kListingPause = std::chrono::milliseconds(500);

// The instruction, data bytes and answer of one packet of the tab.
struct TabPacket {
    uint8_t instruction = 0;
    std::array<uint8_t, 9> data{};
    bool done = false;
    uint8_t err = 0;
    uint32_t ms = 0;
    int32_t replyLength = 0;
    std::array<uint8_t, 301> answer{};
};

uint8_t selectedInstruction(const TForm1& f)
{
    const QRadioButton* buttons[] = {f.rbINS0, f.rbINS1, f.rbINS2, f.rbINS3,
                                     f.rbINS4, f.rbINS5, f.rbINS6, f.rbINS7};
    for (uint8_t i = 0; i < 8; ++i)
        if (buttons[i]->isChecked())
            return i;
    return 0;
}

uint8_t choice(const TRadioGroup* group)
{
    return static_cast<uint8_t>(std::max(0, group->itemIndex()));
}

TabPacket tabChoices(const TForm1& f)
{
    TabPacket packet;
    packet.instruction = selectedInstruction(f);
    const QLineEdit* fields[] = {f.edC1, f.edC2, f.edC3, f.edC4, f.edC5, f.edC6, f.edC7, f.edC8, f.edC9};
    for (std::size_t i = 0; i < packet.data.size(); ++i)
        packet.data[i] = vr52lq::HexByte(console::EditBytes(fields[i]));
    return packet;
}

// Throws ConversionError, with nothing sent, for a bit count that is not a
// whole number or that needs more than the nine data bytes.
void exchange(const TForm1& f, TabPacket& packet, uint8_t& err)
{
    const uint32_t start = vr52lq::GetTickCount();
    // One byte on the line: 268 goes out as 12.
    const auto bits = static_cast<uint8_t>(vr52lq::StrToInt(console::EditBytes(f.Edit10)) & 0xFF);
    packet.done = vr52lq::CmdActiveTag(choice(f.rgANT), choice(f.rgTMP), packet.instruction, bits, packet.data,
                                       packet.answer, err);
    packet.err = err;
    packet.replyLength = vr52lq::ReplyLength;
    packet.ms = vr52lq::GetTickCount() - start;
}

void report(TForm1& f, const TabPacket& packet, bool pauseAfterListing)
{
    if (!packet.done) {
        TForm1::AddLine(f.Memo4, std::string(vr52lq::msg::kCommErrorLine));
        return;
    }
    const std::string ms = std::to_string(packet.ms);
    if (packet.err == vr52lq::kErrTagRefused) {
        TForm1::AddLine(f.Memo4, vr52lq::msg::kTagErrorTime + ms);
        return;
    }
    const std::string answer = vr52lq::ActiveTagAnswerLine(packet.instruction, packet.answer, packet.replyLength);
    if (pauseAfterListing && packet.instruction == kReadAll)
        std::this_thread::sleep_for(kListingPause);
    TForm1::AddLine(f.Memo4, answer);
    TForm1::AddLine(f.Memo4, vr52lq::msg::kCommOkTime + ms);
}

void endSequence(TForm1& f)
{
    f.Button30->setText(QString::fromUtf8(kSequenceStart));
    vr52lq::ClosePortIfOpen();
}
} // namespace

void TForm1::Button28Click()
{
    TabPacket packet = tabChoices(*this);
    const Action action{vr52lq::msg::kOpenFailPortaSerial, OpenFailure::LogLine, false, false, Memo4};
    RunAction(
        action,
        [&](uint8_t& err) {
            exchange(*this, packet, err);
            return true; // a failed exchange has its own line in the log
        },
        [&] { report(*this, packet, false); });
}

void TForm1::SEQUENCIA()
{
    TabPacket packet = tabChoices(*this);
    exchange(*this, packet, vr52lq::byERR);
    report(*this, packet, true);
}

void TForm1::Button30Click()
{
    if (Button30->text() == QString::fromUtf8(kSequenceStart))
        StartLoop(Button30, kSequenceStop, SequenceRunning, Timer3, vr52lq::msg::kOpenFailPortaSerial);
    else
        SequenceRunning = false;
}

void TForm1::Timer3Timer()
{
    Timer3->stop();
    try {
        SEQUENCIA();
    } catch (const vr52lq::ConversionError& e) {
        // A field that does not convert would fail again at every tick: the
        // sequence ends here, and the port with it.
        SequenceRunning = false;
        endSequence(*this);
        ui_hooks::showError(console::MessageText(e.what()));
        return;
    }
    if (SequenceRunning)
        Timer3->start();
    else
        endSequence(*this);
}
