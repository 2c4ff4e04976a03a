/*
 * Turns each button click into one reader command run by RunAction. A handler passes an Action
 * with the open-failure behaviour and the log, a lambda that performs the command and, where there
 * is something to report, a second lambda for success. Results travel from the first lambda to the
 * second through locals captured by reference, so both must run before the handler returns.
 * writeHexSetting and readHexSetting hold this pattern for the one-byte settings, with the command
 * passed as a function pointer.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "decimal_text.h"
#include "hex_text.h"
#include "input_conversions.h"
#include "messages.h"
#include "reader_commands.h"
#include "report_lines.h"
#include "serial_number_command.h"
#include "text_edge.h"
#include "tform1.h"

// The slave-mode buttons that run one reader command each and report into
// Memo1, or a failure in the byERR box.

namespace msg = vr52lq::msg;
using console::EditBytes;
using console::FromWin1252;

namespace {
// These buttons say nothing when the port cannot be opened.
TForm1::Action silent(TForm1& form, bool busy, bool timed)
{
    return {nullptr, TForm1::OpenFailure::Silent, busy, timed, form.Memo1};
}

TForm1::Action silentBusyTimed(TForm1& form)
{
    return silent(form, true, true);
}

void writeDone(TForm1& form)
{
    TForm1::AddLine(form.Memo1, std::string(msg::kWriteDone));
}

// A one-byte setting typed in hexadecimal: only the low byte is sent.
void writeHexSetting(TForm1& form, QLineEdit* edit, bool (*command)(uint8_t, uint8_t&))
{
    // The edit is read when RunAction calls the command, not when the lambda is made, so HexByte
    // converts the text present at that moment.
    form.RunAction(
        silentBusyTimed(form), [edit, command](uint8_t& err) { return command(vr52lq::HexByte(EditBytes(edit)), err); },
        [&form] { writeDone(form); });
}

// A one-byte setting read back: logged after `prefix` and shown in its edit.
void readHexSetting(TForm1& form, const char* prefix, QLineEdit* edit, bool (*command)(uint8_t&, uint8_t&))
{
    uint8_t value = 0;
    form.RunAction(
        silentBusyTimed(form), [&](uint8_t& err) { return command(value, err); },
        [&] {
            // Runs after the command has filled value. The same digits go to the log and the edit,
            // so a write that follows starts from what was read.
            const std::string digits = vr52lq::ByteToHex(value);
            TForm1::AddLine(form.Memo1, prefix + digits);
            edit->setText(QString::fromStdString(digits));
        });
}
} // namespace

void TForm1::Button2Click()
{
    // The one handler here that shows a box when the port cannot be opened; the others go through
    // silent.
    RunAction({msg::kOpenFailNaoFoiPossivel, OpenFailure::Box, false, false, Memo1},
              [](uint8_t& err) { return vr52lq::CmdBeep(err); });
}

void TForm1::Button3Click()
{
    RunAction(silent(*this, false, false), [](uint8_t& err) { return vr52lq::CmdSetRelay(true, err); });
}

void TForm1::Button4Click()
{
    RunAction(silent(*this, false, false), [](uint8_t& err) { return vr52lq::CmdSetRelay(false, err); });
}

void TForm1::Button5Click()
{
    // StrToInt is evaluated before CmdPulseRelay is entered and throws on text that is not a
    // number, so such text sends no pulse.
    RunAction(silent(*this, true, false),
              [this](uint8_t& err) { return vr52lq::CmdPulseRelay(vr52lq::StrToInt(EditBytes(Edit1)), err); });
}

void TForm1::Button1Click()
{
    std::string text;
    int32_t value = 0;
    RunAction(
        silentBusyTimed(*this), [&](uint8_t& err) { return vr52lq::CmdReadTag(cbE1->isChecked(), text, value, err); },
        [&] { AddLine(Memo1, vr52lq::ReadTagLine(text, value)); });
}

void TForm1::Button6Click()
{
    bool e1 = false, e2 = false, e3 = false, relay = false;
    RunAction(
        silentBusyTimed(*this), [&](uint8_t& err) { return vr52lq::CmdReadInputs(e1, e2, e3, relay, err); },
        [&] {
            for (const std::string& line : vr52lq::InputLines(e1, e2, e3, relay))
                AddLine(Memo1, line);
        });
}

void TForm1::Button8Click()
{
    RunAction(
        silentBusyTimed(*this), [this](uint8_t& err) { return vr52lq::CmdWriteSerialNumber(EditBytes(Edit3), err); },
        [this] { writeDone(*this); });
}

void TForm1::Button9Click()
{
    std::string serial;
    RunAction(
        silentBusyTimed(*this), [&](uint8_t& err) { return vr52lq::CmdReadSerialNumber(serial, err); },
        [&] {
            AddLine(Memo1, msg::kReadDone + serial); // decimal digits
            Edit3->setText(FromWin1252(serial));
        });
}

void TForm1::Button7Click()
{
    writeHexSetting(*this, Edit2, vr52lq::CmdWriteHeadAddress);
}

void TForm1::Button10Click()
{
    readHexSetting(*this, msg::kReadDoneHex, Edit2, vr52lq::CmdReadHeadAddress);
}

void TForm1::Button11Click()
{
    writeHexSetting(*this, Edit4, vr52lq::CmdWriteFacilityCode);
}

void TForm1::Button12Click()
{
    readHexSetting(*this, msg::kReadDoneFacility, Edit4, vr52lq::CmdReadFacilityCode);
}

void TForm1::Button13Click()
{
    // Packed before RunAction and captured by value, so the byte sent matches the controls as they
    // stood at the click.
    const uint8_t protocol = vr52lq::ProtocolByte(cbPROT->currentIndex(), cbENV->isChecked());
    RunAction(
        silentBusyTimed(*this), [protocol](uint8_t& err) { return vr52lq::CmdWriteProtocol(protocol, err); },
        [this] { writeDone(*this); });
}

void TForm1::Button14Click()
{
    uint8_t protocol = 0;
    RunAction(
        silentBusyTimed(*this), [&](uint8_t& err) { return vr52lq::CmdReadProtocol(protocol, err); },
        [&] {
            // Logging the raw byte first keeps an unknown protocol visible in Memo1 even when the
            // list cannot show it.
            AddLine(Memo1, msg::kReadDoneHex + vr52lq::ByteToHex(protocol));
            const vr52lq::ProtocolChoice choice = vr52lq::SplitProtocolByte(protocol);
            // The check box follows the byte whatever the index. With the three entries made in
            // BuildSlaveTab, indexes 0 to 2 are selected and 3 leaves the list alone.
            cbENV->setChecked(choice.sendAlways);
            // A protocol this window does not know leaves the list as it was,
            // so that a later write does not send a number nobody chose.
            if (choice.index < cbPROT->count())
                cbPROT->setCurrentIndex(choice.index);
        });
}
