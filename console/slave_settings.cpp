#include <QLineEdit>

#include "decimal_text.h"
#include "input_conversions.h"
#include "messages.h"
#include "reader_commands.h"
#include "serial_link.h"
#include "text_edge.h"
#include "tform1.h"

// The master-mode settings of the slave tab (relay time, read timeout, supply
// delay): their failures are fixed lines or boxes without byERR.

namespace msg = vr52lq::msg;
using console::EditBytes;

namespace {
TForm1::Action settingAction(TForm1& form, const char* openFailureText)
{
    return {openFailureText, TForm1::OpenFailure::Box, false, false, form.Memo1};
}

std::function<void()> logLine(TForm1& form, const char* utf8)
{
    return [&form, utf8] { TForm1::AddLine(form.Memo1, std::string(utf8)); };
}

bool refused(TForm1& form, const char* refusal)
{
    if (refusal)
        form.ShowMessage(refusal);
    return refusal != nullptr;
}
} // namespace

void TForm1::Button26Click()
{
    // Converted and checked before the port is opened: a bad text or a time
    // the reader cannot hold leaves nothing open and sends nothing.
    const int32_t count = vr52lq::RelayTimeCount(EditBytes(Edit7));
    if (refused(*this, vr52lq::RelayTimeRefusal(count)))
        return;
    RunAction(
        settingAction(*this, msg::kOpenFailASerial),
        [count](uint8_t& err) { return vr52lq::CmdWriteRelayTime(static_cast<uint8_t>(count), err); },
        [this, count] {
            AddLine(Memo1, std::string(msg::kRelayTimeWritten));
            AddLine(Memo1, msg::kRelayTimeLinePrefix + std::to_string(count * 250) + msg::kRelayTimeLineSuffix);
        },
        logLine(*this, msg::kRelayTimeFailed));
}

void TForm1::Button17Click()
{
    const int32_t seconds = vr52lq::StrToInt(EditBytes(Edit8));
    if (refused(*this, vr52lq::ReadTimeoutRefusal(seconds)))
        return;
    RunAction(
        settingAction(*this, msg::kOpenFailASerial),
        [seconds](uint8_t& err) { return vr52lq::CmdWriteReadTimeout(static_cast<uint8_t>(seconds), err); },
        logLine(*this, msg::kTimeoutWritten), logLine(*this, msg::kTimeoutWriteFailed));
}

void TForm1::Button23Click()
{
    uint8_t seconds = 0;
    RunAction(
        settingAction(*this, msg::kOpenFailASerial),
        [&](uint8_t& err) { return vr52lq::CmdReadReadTimeout(seconds, err); },
        [&] {
            Edit8->setText(QString::number(seconds));
            AddLine(Memo1, msg::kTimeLinePrefix + Edit8->text());
        },
        logLine(*this, msg::kTimeoutReadFailed));
}

void TForm1::Button32Click()
{
    // Every error of this handler, in practice a text that is not a number,
    // is reported as invalid data rather than in the window's error box.
    try {
        const int32_t ms = vr52lq::StrToInt(EditBytes(ed24V));
        if (refused(*this, vr52lq::SupplyDelayRefusal(ms)))
            return;
        const auto count = static_cast<uint8_t>(vr52lq::SupplyDelayCount(ms));
        RunAction(
            settingAction(*this, msg::kOpenFailASerial),
            [count](uint8_t& err) { return vr52lq::CmdWriteSupplyDelay(count, err); },
            [this] { ShowMessage(msg::kDelayWritten); }, [this] { ShowMessage(msg::kDelayWriteFailed); });
    } catch (const std::exception&) {
        ShowMessage(msg::kInvalidData);
    }
}

void TForm1::Button33Click()
{
    uint8_t delay = 0;
    RunAction(
        settingAction(*this, msg::kOpenFailSerial), [&](uint8_t& err) { return vr52lq::CmdReadSupplyDelay(delay, err); },
        [&] {
            ed24V->setText(QString::number(delay * 100));
            AddLine(Memo1, msg::kDelayLinePrefix + ed24V->text() + msg::kDelayLineSuffix);
        },
        logLine(*this, msg::kDelayReadFailed));
}
