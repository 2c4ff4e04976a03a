// active-tag: one radio packet through the reader, as the window's "Enviar".
#include <array>
#include <optional>

#include "cli_command.h"
#include "exchange/frame_exchange.h"
#include "link/tick_count.h"
#include "operations/report_lines.h"
#include "reader/active_tag.h"
#include "text/decimal_text.h"
#include "text/input_conversions.h"
#include "text/messages.h"

namespace vr52lq::cli {
namespace {
const char* const kActiveTagUsage =
    "--antenna 0-3 --time 0-7 --instruction 0-7 --bits N [--data HH,HH,...]  (antena 0 = \"Antena 1\")";

constexpr std::size_t kWindowDataBytes = 9;   // "Página" and "Compl 1".."Compl 8"
constexpr std::size_t kWindowAnswerBytes = 301;

struct ActiveTagArgs {
    int antenna = -1, time = -1, instruction = -1, bits = -1;
    std::vector<uint8_t> data = std::vector<uint8_t>(kWindowDataBytes, 0);
};

// Bytes separated by commas, each converted like the window's hexadecimal
// fields; bytes not given stay 00, as the fields start.
void parseData(const std::string& text, std::vector<uint8_t>& data)
{
    std::size_t index = 0, from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string field = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (index >= data.size())
            data.resize(index + 1, 0);
        data[index++] = HexByte(field);
        if (comma == std::string::npos)
            return;
        from = comma + 1;
    }
}

std::optional<ActiveTagArgs> parseActiveTag(const std::vector<std::string>& args)
{
    ActiveTagArgs parsed;
    if (args.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--antenna")
            parsed.antenna = StrToInt(value);
        else if (name == "--time")
            parsed.time = StrToInt(value);
        else if (name == "--instruction")
            parsed.instruction = StrToInt(value);
        else if (name == "--bits")
            parsed.bits = StrToInt(value);
        else if (name == "--data")
            parseData(value, parsed.data);
        else
            return std::nullopt;
    }
    const bool valid = parsed.antenna >= 0 && parsed.antenna <= 3 && parsed.time >= 0 && parsed.time <= 7 &&
                       parsed.instruction >= 0 && parsed.instruction <= 7 && parsed.bits >= 0;
    return valid ? std::optional(parsed) : std::nullopt;
}

int activeTag(const std::vector<std::string>& args)
{
    const auto parsed = parseActiveTag(args);
    if (!parsed)
        return UsageFailure("active-tag", kActiveTagUsage);
    const auto instruction = static_cast<uint8_t>(parsed->instruction);
    std::array<uint8_t, kWindowAnswerBytes> answer{};
    uint8_t err = 0;
    const uint32_t start = GetTickCount();
    // The bit count is one byte on the line: 268 goes out as 12, as in the window.
    const bool done = CmdActiveTag(static_cast<uint8_t>(parsed->antenna), static_cast<uint8_t>(parsed->time),
                                   instruction, static_cast<uint8_t>(parsed->bits & 0xFF), parsed->data, answer, err);
    if (!done)
        return CommFailure(err);
    const std::string elapsed = std::to_string(GetTickCount() - start);
    if (err == kErrTagRefused) {
        PrintError(msg::kTagErrorTime + elapsed);
        return kFailed;
    }
    PrintLine(ActiveTagAnswerLine(instruction, answer, ReplyLength));
    PrintLine(msg::kCommOkTime + elapsed);
    return kOk;
}
} // namespace

std::vector<Command> ActiveTagCommands()
{
    return {{"active-tag", kActiveTagUsage, activeTag, true}};
}

} // namespace vr52lq::cli
