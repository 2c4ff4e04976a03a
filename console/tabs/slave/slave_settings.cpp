#include <QLineEdit>
#include <QPlainTextEdit>

#include "link/serial_link.h"
#include "reports/setting_reports.h"
#include "slave_tab.h"
#include "text/decimal_text.h"
#include "text/input_conversions.h"
#include "text/messages.h"
#include "text_edge.h"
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

// The report goes into Memo1 as it stands: the success lines or the
// failure text. It is the whole of what the setting shows.
Outcome SlaveTab::LogReport(const vr52lq::SettingReport& report) const
{
    if (!report.done)
        WindowServices::AddLine(c_.Memo1, report.failure);
    for (const std::string& line : report.lines)
        WindowServices::AddLine(c_.Memo1, line);
    return Outcome::ReportedItself;
}

// A value typed by the technician, converted and checked before the port is
// opened: a bad text or a time the reader cannot hold leaves nothing open and
// sends nothing.
void SlaveTab::WriteSetting(const char* refusal, std::function<vr52lq::SettingReport(uint8_t& err)> write)
{
    if (Refused(refusal))
        return;
    console::Action action = SettingAction(msg::kOpenFailASerial);
    action.operation = [this, write = std::move(write)](uint8_t& err) { return LogReport(write(err)); };
    RunAction(window_, action);
}

void SlaveTab::Button26Click()
{
    const int32_t count = vr52lq::RelayTimeCount(EditBytes(c_.Edit7));
    WriteSetting(vr52lq::RelayTimeRefusal(count),
                 [count](uint8_t& err) { return vr52lq::WriteRelayTimeReport(count, err); });
}

void SlaveTab::Button17Click()
{
    const int32_t seconds = vr52lq::StrToInt(EditBytes(c_.Edit8));
    WriteSetting(vr52lq::ReadTimeoutRefusal(seconds),
                 [seconds](uint8_t& err) { return vr52lq::WriteReadTimeoutReport(seconds, err); });
}

void SlaveTab::Button23Click()
{
    console::Action action = SettingAction(msg::kOpenFailASerial);
    action.operation = [this](uint8_t& err) {
        uint8_t seconds = 0;
        const vr52lq::SettingReport report = vr52lq::ReadReadTimeoutReport(seconds, err);
        if (report.done)
            c_.Edit8->setText(QString::number(seconds));
        return LogReport(report);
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
        console::Action action = SettingAction(msg::kOpenFailASerial);
        // Told in a message box rather than in the log.
        action.operation = [this, ms](uint8_t& err) {
            const vr52lq::SettingReport report = vr52lq::WriteSupplyDelayReport(ms, err);
            window_.ShowMessage(QString::fromStdString(report.done ? report.lines.front() : report.failure));
            return Outcome::ReportedItself;
        };
        RunAction(window_, action);
    } catch (const std::exception&) {
        window_.ShowMessage(msg::kInvalidData);
    }
}

void SlaveTab::Button33Click()
{
    console::Action action = SettingAction(msg::kOpenFailSerial);
    action.operation = [this](uint8_t& err) {
        int32_t ms = 0;
        const vr52lq::SettingReport report = vr52lq::ReadSupplyDelayReport(ms, err);
        if (report.done)
            c_.ed24V->setText(QString::number(ms));
        return LogReport(report);
    };
    RunAction(window_, action);
}
