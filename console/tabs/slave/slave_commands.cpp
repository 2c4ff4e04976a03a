#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "decimal_text.h"
#include "frame_exchange.h"
#include "hex_text.h"
#include "input_conversions.h"
#include "messages.h"
#include "reader_commands.h"
#include "report_lines.h"
#include "serial_number_command.h"
#include "text_edge.h"
#include "slave_tab.h"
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

// A one-byte setting typed in hexadecimal: only the low byte is sent.
void SlaveTab::WriteHexSetting(QLineEdit* edit, bool (*command)(uint8_t, uint8_t&))
{
    RunAction(window_,
              {.busy = true,
               .timed = true,
               .log = c_.Memo1,
               .operation =
                   [edit, command](uint8_t& err) {
                       return DoneOrByERR(command(vr52lq::HexByte(EditBytes(edit)), err));
                   },
               .onDone = [this] { WindowServices::AddLine(c_.Memo1, msg::kWriteDone); }});
}

// A one-byte setting read back: logged after `prefix` and shown in its edit.
void SlaveTab::ReadHexSetting(const char* prefix, QLineEdit* edit, bool (*command)(uint8_t&, uint8_t&))
{
    uint8_t value = 0;
    RunAction(window_, {.busy = true,
                        .timed = true,
                        .log = c_.Memo1,
                        .operation = [&](uint8_t& err) { return DoneOrByERR(command(value, err)); },
                        .onDone =
                            [&] {
                                const std::string digits = vr52lq::ByteToHex(value);
                                WindowServices::AddLine(c_.Memo1, prefix + digits);
                                edit->setText(QString::fromStdString(digits));
                            }});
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
    std::string text;
    int32_t value = 0;
    RunAction(window_, {.busy = true,
                        .timed = true,
                        .log = c_.Memo1,
                        .operation =
                            [&](uint8_t& err) {
                                return DoneOrByERR(vr52lq::CmdReadTag(c_.cbE1->isChecked(), text, value, err));
                            },
                        .onDone = [&] { WindowServices::AddLine(c_.Memo1, vr52lq::ReadTagLine(text, value)); }});
}

void SlaveTab::Button6Click()
{
    bool e1 = false, e2 = false, e3 = false, relay = false;
    RunAction(window_,
              {.busy = true,
               .timed = true,
               .log = c_.Memo1,
               .operation = [&](uint8_t& err) { return DoneOrByERR(vr52lq::CmdReadInputs(e1, e2, e3, relay, err)); },
               .onDone =
                   [&] {
                       for (const std::string& line : vr52lq::InputLines(e1, e2, e3, relay))
                           WindowServices::AddLine(c_.Memo1, line);
                   }});
}

void SlaveTab::Button8Click()
{
    RunAction(window_,
              {.busy = true,
               .timed = true,
               .log = c_.Memo1,
               .operation =
                   [this](uint8_t& err) { return DoneOrByERR(vr52lq::CmdWriteSerialNumber(EditBytes(c_.Edit3), err)); },
               .onDone = [this] { WindowServices::AddLine(c_.Memo1, msg::kWriteDone); }});
}

void SlaveTab::Button9Click()
{
    std::string serial;
    RunAction(window_,
              {.busy = true,
               .timed = true,
               .log = c_.Memo1,
               .operation = [&](uint8_t& err) { return DoneOrByERR(vr52lq::CmdReadSerialNumber(serial, err)); },
               .onDone =
                   [&] {
                       WindowServices::AddLine(c_.Memo1, msg::kReadDone + serial); // decimal digits
                       c_.Edit3->setText(FromWin1252(serial));
                   }});
}

void SlaveTab::Button7Click()
{
    WriteHexSetting(c_.Edit2, vr52lq::CmdWriteHeadAddress);
}

void SlaveTab::Button10Click()
{
    ReadHexSetting(msg::kReadDoneHex, c_.Edit2, vr52lq::CmdReadHeadAddress);
}

void SlaveTab::Button11Click()
{
    WriteHexSetting(c_.Edit4, vr52lq::CmdWriteFacilityCode);
}

void SlaveTab::Button12Click()
{
    ReadHexSetting(msg::kReadDoneFacility, c_.Edit4, vr52lq::CmdReadFacilityCode);
}

void SlaveTab::Button13Click()
{
    const uint8_t protocol = vr52lq::ProtocolByte(c_.cbPROT->currentIndex(), c_.cbENV->isChecked());
    RunAction(window_,
              {.busy = true,
               .timed = true,
               .log = c_.Memo1,
               .operation = [protocol](uint8_t& err) { return DoneOrByERR(vr52lq::CmdWriteProtocol(protocol, err)); },
               .onDone = [this] { WindowServices::AddLine(c_.Memo1, msg::kWriteDone); }});
}

void SlaveTab::Button14Click()
{
    uint8_t protocol = 0;
    RunAction(window_, {.busy = true,
                        .timed = true,
                        .log = c_.Memo1,
                        .operation = [&](uint8_t& err) { return DoneOrByERR(vr52lq::CmdReadProtocol(protocol, err)); },
                        .onDone =
                            [&] {
                                WindowServices::AddLine(c_.Memo1, msg::kReadDoneHex + vr52lq::ByteToHex(protocol));
                                const vr52lq::ProtocolChoice choice = vr52lq::SplitProtocolByte(protocol);
                                c_.cbENV->setChecked(choice.sendAlways);
                                // A protocol this window does not know leaves the list as it was,
                                // so that a later write does not send a number nobody chose.
                                if (choice.index < c_.cbPROT->count())
                                    c_.cbPROT->setCurrentIndex(choice.index);
                            }});
}
