// Slave-mode commands: one reader operation each, printing what the window logs.
#include <functional>

#include "cli_command.h"
#include "cli_help.h"
#include "reports/command_reports.h"
#include "reports/setting_reports.h"
#include "reader/reader_commands.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/hex_text.h"
#include "text/input_conversions.h"
#include "text/messages.h"

namespace vr52lq::cli {
namespace {
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

// The reader keeps a pulse as five digits and a serial number in three bytes:
// a value outside would reach it cut, so the tool refuses it.
constexpr int32_t kLongestPulseMs = 99999;
constexpr int32_t kLargestReaderSerial = 0xFFFFFF;

// The window's timed handlers: result lines, then "Tempo: n mS". `between`
// goes between the two, lines the window shows in its controls instead.
int printTimed(const CommandReport& report, uint8_t err, const Lines& between = {})
{
    // After a failure the report's lines are dropped and the exit code comes from `CommFailure`,
    // which gets the byte the operation left in `err`.
    if (!report.done)
        return CommFailure(err);
    for (const auto& line : report.lines)
        PrintLine(line);
    for (const auto& line : between)
        PrintLine(line);
    PrintLine(report.timeLine);
    return kOk;
}

// Handlers that show nothing on success.
int silent(const std::function<bool(uint8_t&)>& operation)
{
    // `operation` gets `err` by reference and the value is read only when it returns false.
    uint8_t err = 0;
    return operation(err) ? kOk : CommFailure(err);
}

// The settings that report a failure with a fixed text instead of byERR.
int printReport(const SettingReport& report)
{
    // `report.failure` is the whole message here, which is why the callers' `err` is passed to the
    // operation but not printed.
    if (!report.done) {
        PrintError(report.failure);
        return kFailed;
    }
    for (const auto& line : report.lines)
        PrintLine(line);
    return kOk;
}

int beep(const Args&)
{
    return silent(CmdBeep);
}

int checkRelay(const Args& args)
{
    return args[0] == "on" || args[0] == "off" ? kOk : UsageFailure("relay", "on|off");
}

int relay(const Args& args)
{
    const bool energise = args[0] == "on";
    return silent([&](uint8_t& err) { return CmdSetRelay(energise, err); });
}

// A number from `low` to `high`, or the usage error that says so.
int checkRange(const std::string& name, const std::string& what, const std::string& text, int32_t low, int32_t high)
{
    const int32_t value = NumberArgument(name, text);
    if (value >= low && value <= high)
        return kOk;
    return UsageError(name + ": " + what + " deve ser de " + std::to_string(low) + " a " + std::to_string(high) +
                      ", não " + text);
}

int checkPulse(const Args& args)
{
    return checkRange("pulse-relay", "MS", args[0], 0, kLongestPulseMs);
}

int pulseRelay(const Args& args)
{
    // A text that is not a number throws ConversionError out of this handler before the operation
    // runs; `runCommand` catches it and returns kUsage.
    const int32_t ms = StrToInt(args[0]);
    return silent([&](uint8_t& err) { return CmdPulseRelay(ms, err); });
}

int acknowledge(const Args&)
{
    return silent(CmdAcknowledge);
}

int checkReadTag(const Args& args)
{
    return args.empty() || args[0] == "--verify-e1" ? kOk : UsageFailure("read-tag", "[--verify-e1]");
}

int readTag(const Args& args)
{
    const bool verifyE1 = !args.empty();
    uint8_t err = 0;
    std::string text;
    int32_t value = 0;
    const CommandReport report = ReadTagReport(verifyE1, text, value, err);
    return printTimed(report, err);
}

int readInputs(const Args&)
{
    uint8_t err = 0;
    const CommandReport report = ReadInputsReport(err);
    return printTimed(report, err);
}

int readSerial(const Args&)
{
    uint8_t err = 0;
    std::string serial;
    const CommandReport report = ReadReaderSerialReport(serial, err);
    return printTimed(report, err);
}

int checkSerial(const Args& args)
{
    return checkRange("write-serial", "NUMERO", args[0], 0, kLargestReaderSerial);
}

int writeSerial(const Args& args)
{
    uint8_t err = 0;
    const CommandReport report = WriteReaderSerialReport(args[0], err);
    return printTimed(report, err);
}

int readByte(ByteSetting setting)
{
    uint8_t err = 0, value = 0;
    const CommandReport report = ReadByteSettingReport(setting, value, err);
    return printTimed(report, err);
}

int writeByte(ByteSetting setting, uint8_t value)
{
    uint8_t err = 0;
    const CommandReport report = WriteByteSettingReport(setting, value, err);
    return printTimed(report, err);
}

// What the window's protocol list and check box would show for the byte.
Lines protocolMeaning(uint8_t value)
{
    const ProtocolChoice choice = SplitProtocolByte(value);
    // An index outside 0 to 2 has no entry in the names table. Returning no line keeps the lookup
    // in range, and the user still gets the report's own lines.
    if (choice.index < 0 || choice.index > 2)
        return {};
    std::string line = msg::kProtocolNames[choice.index];
    if (choice.sendAlways)
        line += std::string(" + ") + msg::kSendAlways;
    return {line};
}

int readProtocol(const Args&)
{
    uint8_t err = 0, value = 0;
    const CommandReport report = ReadByteSettingReport(ByteSetting::Protocol, value, err);
    // `protocolMeaning` runs even when the read failed, with whatever `value` holds, but
    // `printTimed` then returns before it uses the extra line.
    return printTimed(report, err, protocolMeaning(value));
}

int checkProtocol(const Args& args)
{
    const int32_t index = NumberArgument("write-protocol", args[0]);
    if (index < 0 || index > 2 || (args.size() == 2 && args[1] != "--send-always"))
        return UsageFailure("write-protocol", "0|1|2 [--send-always]");
    return kOk;
}

int writeProtocol(const Args& args)
{
    return writeByte(ByteSetting::Protocol, ProtocolByte(StrToInt(args[0]), args.size() == 2));
}

int checkFacility(const Args& args)
{
    if (HexByteArgument(args[0]))
        return kOk;
    return UsageError("write-facility: HH deve ter um ou dois dígitos hexadecimais (00 a FF), não " + args[0]);
}

int writeFacility(const Args& args)
{
    return writeByte(ByteSetting::FacilityCode, *HexByteArgument(args[0]));
}

// A value the reader cannot hold is refused before the port is opened, as the
// window refuses it.
bool refused(const char* refusal)
{
    // A null pointer means the value is accepted, so the callers go on only when this returns
    // false.
    if (refusal)
        PrintError(refusal);
    return refusal != nullptr;
}

int checkHead(const Args& args)
{
    return refused(HeadAddressRefusal(HexTextToInt(args[0]))) ? kUsage : kOk;
}

int writeHead(const Args& args)
{
    // The refusal is checked on the full 64-bit number, before the cast below keeps just the low
    // byte: hex 180 would otherwise be cut to 80.
    const uint64_t head = HexTextToInt(args[0]);
    if (refused(HeadAddressRefusal(head)))
        return kUsage;
    // The handler opens the port itself because its table entry passes false for `opensPort`; with
    // true, the port would be opened before the value is checked.
    if (!OpenSelectedPort())
        return kNoPort;
    return writeByte(ByteSetting::HeadAddress, static_cast<uint8_t>(head));
}

int checkRelayTime(const Args& args)
{
    return refused(RelayTimeRefusal(RelayTimeCount(args[0]))) ? kUsage : kOk;
}

int writeRelayTime(const Args& args)
{
    // The typed milliseconds become the count that is checked and written; from here on only the
    // count is used, so the refusal judges what would be sent.
    const int32_t count = RelayTimeCount(args[0]);
    if (refused(RelayTimeRefusal(count)))
        return kUsage;
    if (!OpenSelectedPort())
        return kNoPort;
    uint8_t err = 0;
    return printReport(WriteRelayTimeReport(count, err));
}

int readTimeout(const Args&)
{
    uint8_t err = 0, seconds = 0;
    return printReport(ReadReadTimeoutReport(seconds, err));
}

int checkTimeout(const Args& args)
{
    return refused(ReadTimeoutRefusal(StrToInt(args[0]))) ? kUsage : kOk;
}

int writeTimeout(const Args& args)
{
    // The refusal has to see the number as typed, so it runs before `OpenSelectedPort` and before
    // the report function gets the value.
    const int32_t seconds = StrToInt(args[0]);
    if (refused(ReadTimeoutRefusal(seconds)))
        return kUsage;
    if (!OpenSelectedPort())
        return kNoPort;
    uint8_t err = 0;
    return printReport(WriteReadTimeoutReport(seconds, err));
}

int readSupplyDelay(const Args&)
{
    uint8_t err = 0;
    int32_t ms = 0;
    return printReport(ReadSupplyDelayReport(ms, err));
}

// A text that is not a number is invalid data here, as in the window.
int checkSupplyDelay(const Args& args)
{
    int32_t ms = 0;
    try {
        ms = StrToInt(args[0]);
    } catch (const ConversionError&) {
        PrintError(msg::kInvalidData);
        return kUsage;
    }
    return refused(SupplyDelayRefusal(ms)) ? kUsage : kOk;
}

int writeSupplyDelay(const Args& args)
{
    if (const int refusal = checkSupplyDelay(args); refusal != kOk)
        return refusal;
    const int32_t ms = StrToInt(args[0]);
    if (!OpenSelectedPort())
        return kNoPort;
    uint8_t err = 0;
    return printReport(WriteSupplyDelayReport(ms, err));
}

using Check = std::function<int(const Args&)>;

// The argument count, then `check`, before the port is opened; a command that
// opens the port itself runs its own checks first.
Command entry(std::string name, std::string usage, std::size_t minArgs, std::size_t maxArgs,
              std::function<int(const Args&)> run, Check check = nullptr, bool opensPort = true)
{
    auto checked = [name, usage, minArgs, maxArgs, check](const Args& args) {
        if (args.size() < minArgs || args.size() > maxArgs)
            return UsageFailure(name, usage);
        return check ? check(args) : kOk;
    };
    return {std::move(name), std::move(usage), std::move(run), opensPort, std::move(checked)};
}

// For the commands that open the port themselves, after their own checks;
// `check` is the same checks, for a plan's step before anything is sent.
Command opensItself(std::string name, std::string usage, std::size_t args, std::function<int(const Args&)> run,
                    Check check)
{
    return entry(std::move(name), std::move(usage), args, args, std::move(run), std::move(check), false);
}
} // namespace

std::vector<Command> ReaderCommands()
{
    return {
        entry("beep", "", 0, 0, beep),
        entry("relay", "on|off", 1, 1, relay, checkRelay),
        entry("pulse-relay", "MS", 1, 1, pulseRelay, checkPulse),
        entry("read-tag", "[--verify-e1]", 0, 1, readTag, checkReadTag),
        entry("read-inputs", "", 0, 0, readInputs),
        entry("acknowledge", "", 0, 0, acknowledge),
        entry("read-serial", "", 0, 0, readSerial),
        entry("write-serial", "NUMERO", 1, 1, writeSerial, checkSerial),
        entry("read-head", "", 0, 0, [](const Args&) { return readByte(ByteSetting::HeadAddress); }),
        opensItself("write-head", "HH", 1, writeHead, checkHead),
        entry("read-facility", "", 0, 0, [](const Args&) { return readByte(ByteSetting::FacilityCode); }),
        entry("write-facility", "HH", 1, 1, writeFacility, checkFacility),
        entry("read-protocol", "", 0, 0, readProtocol),
        entry("write-protocol", "0|1|2 [--send-always]", 1, 2, writeProtocol, checkProtocol),
        opensItself("write-relay-time", "MS", 1, writeRelayTime, checkRelayTime),
        entry("read-timeout", "", 0, 0, readTimeout),
        opensItself("write-timeout", "SEGUNDOS", 1, writeTimeout, checkTimeout),
        entry("read-supply-delay", "", 0, 0, readSupplyDelay),
        opensItself("write-supply-delay", "MS", 1, writeSupplyDelay, checkSupplyDelay),
    };
}

} // namespace vr52lq::cli
