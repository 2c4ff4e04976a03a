#include "reports/command_reports.h"

#include <functional>

#include "link/tick_count.h"
#include "reports/report_lines.h"
#include "reader/reader_commands.h"
#include "reader/reader_serial_number.h"
#include "text/hex_text.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
using Lines = std::vector<std::string>;

// The time runs from just before the exchange to just after it; the lines
// are built only once it has succeeded, from what it read.
CommandReport timed(const std::function<bool()>& exchange, const std::function<Lines()>& lines)
{
    const uint32_t start = GetTickCount();
    const bool done = exchange();
    const uint32_t elapsed = GetTickCount() - start;
    if (!done)
        return {};
    return {true, lines(), TimeLine(elapsed)};
}

Lines writeDone()
{
    return {msg::kWriteDone};
}

struct ByteCommands {
    bool (*read)(uint8_t&, uint8_t&);
    bool (*write)(uint8_t, uint8_t&);
    const char* readPrefix;
};

// In the order of ByteSetting.
const ByteCommands kByteCommands[] = {
    {CmdReadHeadAddress, CmdWriteHeadAddress, msg::kReadDoneHex},
    {CmdReadFacilityCode, CmdWriteFacilityCode, msg::kReadDoneFacility},
    {CmdReadProtocol, CmdWriteProtocol, msg::kReadDoneHex},
};

const ByteCommands& commandsOf(ByteSetting setting)
{
    return kByteCommands[static_cast<std::size_t>(setting)];
}
} // namespace

CommandReport ReadTagReport(bool verifyE1, std::string& tagText, int32_t& tagValue, uint8_t& err)
{
    return timed([&] { return CmdReadTag(verifyE1, tagText, tagValue, err); },
                 [&] { return Lines{ReadTagLine(tagText, tagValue)}; });
}

CommandReport ReadInputsReport(uint8_t& err)
{
    bool e1 = false, e2 = false, e3 = false, relay = false;
    return timed([&] { return CmdReadInputs(e1, e2, e3, relay, err); },
                 [&] { return InputLines(e1, e2, e3, relay); });
}

CommandReport ReadReaderSerialReport(std::string& serialText, uint8_t& err)
{
    return timed([&] { return CmdReadSerialNumber(serialText, err); },
                 [&] { return Lines{msg::kReadDone + serialText}; });
}

CommandReport WriteReaderSerialReport(std::string_view serialText, uint8_t& err)
{
    return timed([&] { return CmdWriteSerialNumber(serialText, err); }, writeDone);
}

CommandReport ReadByteSettingReport(ByteSetting setting, uint8_t& value, uint8_t& err)
{
    const ByteCommands& commands = commandsOf(setting);
    return timed([&] { return commands.read(value, err); },
                 [&] { return Lines{commands.readPrefix + ByteToHex(value)}; });
}

CommandReport WriteByteSettingReport(ByteSetting setting, uint8_t value, uint8_t& err)
{
    const ByteCommands& commands = commandsOf(setting);
    return timed([&] { return commands.write(value, err); }, writeDone);
}

} // namespace vr52lq
