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
#include "active_tag/active_tag_answer.h"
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

// The instruction and data bytes the tab describes.
struct TabPacket {
    uint8_t instruction = 0;
    std::array<uint8_t, 9> data{};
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

// Sends the packet and logs its answer; a failed exchange has its own line.
// Throws ConversionError, with nothing sent, for a bit count that is not a
// whole number or that needs more than the nine data bytes.
void sendAndReport(ActiveTagControls& f, const TabPacket& packet, bool pauseAfterListing, uint8_t& err)
{
    // One byte on the line: 268 goes out as 12.
    const auto bits = static_cast<uint8_t>(vr52lq::StrToInt(console::EditBytes(f.Edit10)) & 0xFF);
    const vr52lq::ActiveTagAnswer answer =
        vr52lq::SendActiveTagPacket(choice(f.rgANT), choice(f.rgTMP), packet.instruction, bits, packet.data, err);
    if (!answer.done) {
        console::WindowServices::AddLine(f.Memo4, std::string(vr52lq::msg::kCommErrorLine));
        return;
    }
    if (pauseAfterListing && !answer.refused && packet.instruction == kReadAll)
        vr52lq::PauseOnLink(kListingPauseMs); // the window runs on meanwhile
    for (const std::string& line : answer.lines)
        console::WindowServices::AddLine(f.Memo4, line);
}

} // namespace

void ActiveTagTab::Button28Click()
{
    TabPacket packet = tabChoices(c_);
    RunAction(window_, {.openFailureText = vr52lq::msg::kOpenFailPortaSerial,
                        .openFailure = console::OpenFailure::LogLine,
                        .log = c_.Memo4,
                        .operation = [&](uint8_t& err) {
                            sendAndReport(c_, packet, false, err);
                            return console::Outcome::ReportedItself;
                        }});
}

void ActiveTagTab::SEQUENCIA()
{
    const TabPacket packet = tabChoices(c_);
    sendAndReport(c_, packet, true, vr52lq::byERR);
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
