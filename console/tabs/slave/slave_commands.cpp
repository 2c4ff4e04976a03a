#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <optional>

#include "exchange/frame_exchange.h"
#include "reports/command_reports.h"
#include "reader/reader_commands.h"
#include "slave_tab.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/hex_text.h"
#include "text/input_conversions.h"
#include "text/messages.h"
#include "text_edge.h"
#include "window_services.h"

// The slave-mode buttons that run one reader command each and report into
// Memo1, or a failure in the byERR box.

namespace msg = vr52lq::msg;
using console::EditBytes;
using console::FromWin1252;

using console::Action;
using console::DoneOrByERR;
using console::Outcome;
using console::WindowServices;

void SlaveTab::cbMTRClick()
{
    vr52lq::MasterLink = c_.cbMTR->isChecked();
}

// The timed commands: their report goes into Memo1, the result lines then
// the time, and `show` then puts what was read into the controls; a failure
// shows the byERR box.
console::Action SlaveTab::TimedAction(std::function<vr52lq::CommandReport(uint8_t& err)> command,
                                      std::function<void()> show) const
{
    return {.busy = true,
            .log = c_.Memo1,
            .operation =
                [this, command = std::move(command)](uint8_t& err) {
                    const vr52lq::CommandReport report = command(err);
                    if (report.done) {
                        for (const std::string& line : report.lines)
                            WindowServices::AddLine(c_.Memo1, line);
                        WindowServices::AddLine(c_.Memo1, report.timeLine);
                    }
                    return DoneOrByERR(report.done);
                },
            .onDone = std::move(show)};
}

// A one-byte setting typed in hexadecimal: only the low byte is sent.
void SlaveTab::WriteHexSetting(QLineEdit* edit, vr52lq::ByteSetting setting)
{
    RunAction(window_, TimedAction([edit, setting](uint8_t& err) {
                  return vr52lq::WriteByteSettingReport(setting, vr52lq::HexByte(EditBytes(edit)), err);
              }));
}

// A one-byte setting read back, then shown in its edit.
void SlaveTab::ReadHexSetting(QLineEdit* edit, vr52lq::ByteSetting setting)
{
    uint8_t value = 0;
    RunAction(window_,
              TimedAction([&](uint8_t& err) { return vr52lq::ReadByteSettingReport(setting, value, err); },
                          [&] { edit->setText(QString::fromStdString(vr52lq::ByteToHex(value))); }));
}

void SlaveTab::Button2Click()
{
    RunAction(window_, {.openFailureText = msg::kOpenFailNaoFoiPossivel,
                        .openFailure = console::OpenFailure::Box,
                        .log = c_.Memo1,
                        .operation = [](uint8_t& err) { return DoneOrByERR(vr52lq::CmdBeep(err)); }});
}

void SlaveTab::Button3Click()
{
    RunAction(window_,
              {.log = c_.Memo1, .operation = [](uint8_t& err) { return DoneOrByERR(vr52lq::CmdSetRelay(true, err)); }});
}

void SlaveTab::Button4Click()
{
    RunAction(window_, {.log = c_.Memo1,
                        .operation = [](uint8_t& err) { return DoneOrByERR(vr52lq::CmdSetRelay(false, err)); }});
}

void SlaveTab::Button5Click()
{
    RunAction(window_, {.busy = true, .log = c_.Memo1, .operation = [this](uint8_t& err) {
                            return DoneOrByERR(vr52lq::CmdPulseRelay(vr52lq::StrToInt(EditBytes(c_.Edit1)), err));
                        }});
}

void SlaveTab::Button1Click()
{
    RunAction(window_, TimedAction([this](uint8_t& err) {
                  std::string text;
                  int32_t value = 0;
                  return vr52lq::ReadTagReport(c_.cbE1->isChecked(), text, value, err);
              }));
}

void SlaveTab::Button6Click()
{
    RunAction(window_, TimedAction(vr52lq::ReadInputsReport));
}

void SlaveTab::Button8Click()
{
    RunAction(window_,
              TimedAction([this](uint8_t& err) { return vr52lq::WriteReaderSerialReport(EditBytes(c_.Edit3), err); }));
}

void SlaveTab::Button9Click()
{
    std::string serial;
    RunAction(window_, TimedAction([&](uint8_t& err) { return vr52lq::ReadReaderSerialReport(serial, err); },
                                   [&] { c_.Edit3->setText(FromWin1252(serial)); }));
}

// Only an address a head answers to is written; any other number is refused
// before the port is opened. A text that is no number at all (16 digits or
// more) fails as every write's conversion does, inside its action.
void SlaveTab::Button7Click()
{
    std::optional<uint64_t> address;
    try {
        address = vr52lq::HexTextToInt(EditBytes(c_.Edit2));
    } catch (const vr52lq::ConversionError&) {
    }
    if (address && Refused(vr52lq::HeadAddressRefusal(*address)))
        return;
    WriteHexSetting(c_.Edit2, vr52lq::ByteSetting::HeadAddress);
}

void SlaveTab::Button10Click()
{
    ReadHexSetting(c_.Edit2, vr52lq::ByteSetting::HeadAddress);
}

void SlaveTab::Button11Click()
{
    WriteHexSetting(c_.Edit4, vr52lq::ByteSetting::FacilityCode);
}

void SlaveTab::Button12Click()
{
    ReadHexSetting(c_.Edit4, vr52lq::ByteSetting::FacilityCode);
}

void SlaveTab::Button13Click()
{
    const uint8_t protocol = vr52lq::ProtocolByte(c_.cbPROT->currentIndex(), c_.cbENV->isChecked());
    RunAction(window_, TimedAction([protocol](uint8_t& err) {
                  return vr52lq::WriteByteSettingReport(vr52lq::ByteSetting::Protocol, protocol, err);
              }));
}

void SlaveTab::Button14Click()
{
    uint8_t protocol = 0;
    RunAction(window_, TimedAction(
                           [&](uint8_t& err) {
                               return vr52lq::ReadByteSettingReport(vr52lq::ByteSetting::Protocol, protocol, err);
                           },
                           [&] { ShowProtocol(protocol); }));
}

void SlaveTab::ShowProtocol(uint8_t protocol)
{
    const vr52lq::ProtocolChoice choice = vr52lq::SplitProtocolByte(protocol);
    c_.cbENV->setChecked(choice.sendAlways);
    // A protocol this window does not know leaves the list as it was,
    // so that a later write does not send a number nobody chose.
    if (choice.index < c_.cbPROT->count())
        c_.cbPROT->setCurrentIndex(choice.index);
}
