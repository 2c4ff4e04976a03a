// active-tag: one radio packet through the reader, as the window's "Enviar".
#include <optional>

#include "cli_command.h"
#include "active_tag/active_tag_answer.h"
#include "reader/active_tag.h"
#include "text/conversion_error.h"

namespace vr52lq::cli {
namespace {
const char* const kActiveTagUsage =
    "--antenna 0-3 --time 0-7 --instruction 0-7 --bits N [--data HH,HH,...]  (antena 0 = \"Antena 1\")";

constexpr std::size_t kWindowDataBytes = 9; // "Página" and "Compl 1".."Compl 8"
constexpr int kMostBits = 255;               // the bit count is one byte on the line

struct ActiveTagArgs {
    int antenna = -1, time = -1, instruction = -1, bits = -1;
    std::vector<uint8_t> data = std::vector<uint8_t>(kWindowDataBytes, 0);
};

// Bytes separated by commas, one or two hexadecimal digits each; bytes not
// given stay 00, as the window's fields start. A byte typed otherwise throws:
// the window's fields would send what is left of it, the tool says so.
void parseData(const std::string& text, std::vector<uint8_t>& data)
{
    std::size_t index = 0, from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string field = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (index >= data.size())
            data.resize(index + 1, 0);
        const auto byte = HexByteArgument(field);
        if (!byte)
            throw ConversionError("--data: cada byte tem um ou dois dígitos hexadecimais, não \"" + field + "\"");
        data[index++] = *byte;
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
            parsed.antenna = NumberArgument(name, value);
        else if (name == "--time")
            parsed.time = NumberArgument(name, value);
        else if (name == "--instruction")
            parsed.instruction = NumberArgument(name, value);
        else if (name == "--bits")
            parsed.bits = NumberArgument(name, value);
        else if (name == "--data")
            parseData(value, parsed.data);
        else
            return std::nullopt;
    }
    const bool valid = parsed.antenna >= 0 && parsed.antenna <= 3 && parsed.time >= 0 && parsed.time <= 7 &&
                       parsed.instruction >= 0 && parsed.instruction <= 7 && parsed.bits >= 0;
    // The window sends 268 as 12; the tool refuses what one byte cannot hold.
    if (valid && parsed.bits > kMostBits)
        throw ConversionError("--bits deve ser de 0 a " + std::to_string(kMostBits) + ", não " +
                              std::to_string(parsed.bits));
    return valid ? std::optional(parsed) : std::nullopt;
}

// The packet is packed once before the port opens: a bit count that needs
// more data than given is refused there.
int checkActiveTag(const std::vector<std::string>& args)
{
    const auto parsed = parseActiveTag(args);
    if (!parsed)
        return UsageFailure("active-tag", kActiveTagUsage);
    PackActiveTagRequest(static_cast<uint8_t>(parsed->antenna), static_cast<uint8_t>(parsed->time),
                         static_cast<uint8_t>(parsed->instruction), static_cast<uint8_t>(parsed->bits), parsed->data);
    return kOk;
}

int activeTag(const std::vector<std::string>& args)
{
    const auto parsed = parseActiveTag(args);
    uint8_t err = 0;
    const ActiveTagAnswer answer =
        SendActiveTagPacket(static_cast<uint8_t>(parsed->antenna), static_cast<uint8_t>(parsed->time),
                            static_cast<uint8_t>(parsed->instruction), static_cast<uint8_t>(parsed->bits),
                            parsed->data, err);
    if (!answer.done)
        return CommFailure(err);
    // The tag's "ERRO" is a failure of the command: its line goes to stderr.
    const auto print = answer.refused ? PrintError : PrintLine;
    for (const std::string& line : answer.lines)
        print(line);
    return answer.refused ? kFailed : kOk;
}
} // namespace

std::vector<Command> ActiveTagCommands()
{
    return {{"active-tag", kActiveTagUsage, activeTag, true, checkActiveTag}};
}

} // namespace vr52lq::cli
