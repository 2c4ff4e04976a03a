#include <QLineEdit>
#include <QPlainTextEdit>

#include "decimal_text.h"
#include "input_conversions.h"
#include "messages.h"
#include "reader_commands.h"
#include "serial_link.h"
#include "text_edge.h"
#include "slave_tab.h"
#include "window_services.h"

// The master-mode settings of the slave tab (relay time, read timeout, supply
// delay): their failures are fixed lines or boxes without byERR.

namespace msg = vr52lq::msg;
using console::EditBytes;

using console::Outcome;
using console::WindowServices;

console::Action SlaveTab::SettingAction(const char* openFailureText) const
{
    return {.openFailureText = openFailureText, .openFailure = console::OpenFailure::Box, .log = c_.Memo1};
}

bool SlaveTab::Refused(const char* refusal) const
{
    if (refusal)
        window_.ShowMessage(refusal);
    return refusal != nullptr;
}

namespace {
// These settings fail with a fixed line of their own, not with byERR.
Outcome DoneOrLine(bool ok, QPlainTextEdit* log, const char* failureLine)
{
    if (ok)
        return Outcome::Done;
    WindowServices::AddLine(log, failureLine);
    return Outcome::ReportedItself;
}
} // namespace

void SlaveTab::Button26Click()
{
    // Converted and checked before the port is opened: a bad text or a time
    // the reader cannot hold leaves nothing open and sends nothing.
    const int32_t count = vr52lq::RelayTimeCount(EditBytes(c_.Edit7));
    if (Refused(vr52lq::RelayTimeRefusal(count)))
        return;
    console::Action action = SettingAction(msg::kOpenFailASerial);
    action.operation = [this, count](uint8_t& err) {
        return DoneOrLine(vr52lq::CmdWriteRelayTime(static_cast<uint8_t>(count), err), c_.Memo1, msg::kRelayTimeFailed);
    };
    action.onDone = [this, count] {
        WindowServices::AddLine(c_.Memo1, msg::kRelayTimeWritten);
        WindowServices::AddLine(c_.Memo1, msg::kRelayTimeLinePrefix + std::to_string(count * 250) + msg::kRelayTimeLineSuffix);
    };
    RunAction(window_, action);
}

void SlaveTab::Button17Click()
{
    const int32_t seconds = vr52lq::StrToInt(EditBytes(c_.Edit8));
    if (Refused(vr52lq::ReadTimeoutRefusal(seconds)))
        return;
    console::Action action = SettingAction(msg::kOpenFailASerial);
    action.operation = [this, seconds](uint8_t& err) {
        return DoneOrLine(vr52lq::CmdWriteReadTimeout(static_cast<uint8_t>(seconds), err), c_.Memo1,
                          msg::kTimeoutWriteFailed);
    };
    action.onDone = [this] { WindowServices::AddLine(c_.Memo1, msg::kTimeoutWritten); };
    RunAction(window_, action);
}

void SlaveTab::Button23Click()
{
    uint8_t seconds = 0;
    console::Action action = SettingAction(msg::kOpenFailASerial);
    action.operation = [&](uint8_t& err) {
        return DoneOrLine(vr52lq::CmdReadReadTimeout(seconds, err), c_.Memo1, msg::kTimeoutReadFailed);
    };
    action.onDone = [&] {
        c_.Edit8->setText(QString::number(seconds));
        WindowServices::AddLine(c_.Memo1, msg::kTimeLinePrefix + c_.Edit8->text());
    };
    RunAction(window_, action);
}

void SlaveTab::Button32Click()
{
    // Every error of this handler, in practice a text that is not a number,
    // is reported as invalid data rather than in the window's error box.
    try {
        const int32_t ms = vr52lq::StrToInt(EditBytes(c_.ed24V));
        if (Refused(vr52lq::SupplyDelayRefusal(ms)))
            return;
        const auto count = static_cast<uint8_t>(vr52lq::SupplyDelayCount(ms));
        console::Action action = SettingAction(msg::kOpenFailASerial);
        action.operation = [this, count](uint8_t& err) {
            if (vr52lq::CmdWriteSupplyDelay(count, err))
                return Outcome::Done;
            window_.ShowMessage(msg::kDelayWriteFailed);
            return Outcome::ReportedItself;
        };
        action.onDone = [this] { window_.ShowMessage(msg::kDelayWritten); };
        RunAction(window_, action);
    } catch (const std::exception&) {
        window_.ShowMessage(msg::kInvalidData);
    }
}

void SlaveTab::Button33Click()
{
    uint8_t delay = 0;
    console::Action action = SettingAction(msg::kOpenFailSerial);
    action.operation = [&](uint8_t& err) {
        return DoneOrLine(vr52lq::CmdReadSupplyDelay(delay, err), c_.Memo1, msg::kDelayReadFailed);
    };
    action.onDone = [&] {
        c_.ed24V->setText(QString::number(delay * 100));
        WindowServices::AddLine(c_.Memo1, msg::kDelayLinePrefix + c_.ed24V->text() + msg::kDelayLineSuffix);
    };
    RunAction(window_, action);
}
