// "Enviar" and the sequence of the "Tag Ativo" tab: the packet the tab
// describes, once per click or once per Timer3 tick.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>

#include "action.h"
#include "active_tag_tab.h"
#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "link/tick_count.h"
#include "operations/report_lines.h"
#include "reader/active_tag.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/input_conversions.h"
#include "text/messages.h"
#include "text_edge.h"
#include "tradiogroup.h"
#include "window_services.h"

namespace {
constexpr const char* kSequenceStart = "Iniciar";
constexpr const char* kSequenceStop = "Parar";
constexpr uint8_t kReadAll = 0;
// The whole-memory listing is long; the sequence gives the reader this time
// before the next packet.
constexpr uint32_t kListingPauseMs = 500;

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

uint8_t selectedInstruction(const ActiveTagControls& f)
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

TabPacket tabChoices(const ActiveTagControls& f)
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
void exchange(const ActiveTagControls& f, TabPacket& packet, uint8_t& err)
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

void report(ActiveTagControls& f, const TabPacket& packet, bool pauseAfterListing)
{
    if (!packet.done) {
        console::WindowServices::AddLine(f.Memo4, std::string(vr52lq::msg::kCommErrorLine));
        return;
    }
    const std::string ms = std::to_string(packet.ms);
    if (packet.err == vr52lq::kErrTagRefused) {
        console::WindowServices::AddLine(f.Memo4, vr52lq::msg::kTagErrorTime + ms);
        return;
    }
    const std::string answer = vr52lq::ActiveTagAnswerLine(packet.instruction, packet.answer, packet.replyLength);
    if (pauseAfterListing && packet.instruction == kReadAll)
        vr52lq::PauseOnLine(kListingPauseMs); // the window runs on meanwhile
    console::WindowServices::AddLine(f.Memo4, answer);
    console::WindowServices::AddLine(f.Memo4, vr52lq::msg::kCommOkTime + ms);
}

} // namespace

void ActiveTagTab::Button28Click()
{
    TabPacket packet = tabChoices(c_);
    RunAction(window_, {.openFailureText = vr52lq::msg::kOpenFailPortaSerial,
                        .openFailure = console::OpenFailure::LogLine,
                        .log = c_.Memo4,
                        .operation = [&](uint8_t& err) {
                            exchange(c_, packet, err);
                            report(c_, packet, false); // a failed exchange has its own line in the log
                            return console::Outcome::ReportedItself;
                        }});
}

void ActiveTagTab::SEQUENCIA()
{
    TabPacket packet = tabChoices(c_);
    exchange(c_, packet, vr52lq::byERR);
    report(c_, packet, true);
}

std::unique_ptr<console::Loop> ActiveTagTab::MakeSequence(bool& running, QTimer* timer)
{
    // A field that does not convert would fail again at every tick: the loop
    // ends on it, and the port with it.
    return std::make_unique<console::Loop>(window_, console::LoopSettings{
                                                        .button = c_.Button30,
                                                        .startCaption = kSequenceStart,
                                                        .stopCaption = kSequenceStop,
                                                        .running = &running,
                                                        .timer = timer,
                                                        .openFailureText = vr52lq::msg::kOpenFailPortaSerial,
                                                        .tick = [this] { SEQUENCIA(); },
                                                        .log = c_.Memo4,
                                                    });
}

void ActiveTagTab::Button30Click()
{
    sequence_->Click();
}

void ActiveTagTab::Timer3Timer()
{
    sequence_->Tick();
}

ActiveTagTab::ActiveTagTab(QWidget* sheet, ActiveTagControls& controls, console::WindowServices& window, Loops loops)
    : c_(controls), window_(window), tagTestLog_(loops.tagTestLog)
{
    BuildLayout(sheet);
    pageWriteTest_ = MakePageWriteTest(loops.tagTestRunning, loops.timer2);
    sequence_ = MakeSequence(loops.sequenceRunning, loops.timer3);
}

void ActiveTagTab::Abandon()
{
    pageWriteTest_->Abandon();
    sequence_->Abandon();
}
