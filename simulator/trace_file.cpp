/*
 * Turns the text of a recorded trace into timed blocks of bytes, in file order. A raw line holds a
 * whole block; a frame monitor block takes two lines, so its time and direction wait in ParseTrace
 * until the bytes come. Lines of neither form are passed over. ReadTrace loads the file and adds
 * its path to the parser's errors.
 */
#include "trace_file.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace vr52sim {
namespace {

constexpr const char* kBytesLabel = "bytes:";

std::string WithoutLineEnd(std::string line)
{
    // getline removes the newline but leaves the carriage return of a CRLF file.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "02 AA 1E": pairs of hexadecimal digits separated by blanks.
std::optional<wire::Bytes> HexPairs(const std::string& text)
{
    wire::Bytes bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        // One bad pair rejects the whole text, which is how RawBlock tells a block from other
        // output that begins alike.
        if (pair.size() != 2 || HexDigit(pair[0]) < 0 || HexDigit(pair[1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(HexDigit(pair[0]) * 16 + HexDigit(pair[1])));
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    // The cast matters: isdigit is undefined for a negative char, as bytes above 0x7F can be. A
    // sign is not a digit, so "-5" fails.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "<ms> TX|RX <bytes>", as --trace=raw prints a block.
std::optional<TraceBlock> RawBlock(const std::string& line)
{
    std::istringstream in(line);
    std::string ms, direction;
    if (!(in >> ms >> direction) || !AllDigits(ms) || (direction != "TX" && direction != "RX"))
        return std::nullopt;
    std::string rest;
    std::getline(in, rest);
    auto bytes = HexPairs(rest);
    if (!bytes)
        return std::nullopt;
    return TraceBlock{std::stoll(ms), direction == "TX", std::move(*bytes)};
}

// "!     18 ms     +1 RX ...", the first fields of a frame monitor line.
// Sets `direction` to "TX", "RX" or "--" (a failure, which has no bytes).
std::optional<long long> MonitorFrameLine(const std::string& line, std::string& direction)
{
    // The first column holds a mark or a blank and is cut off before the fields are read, so a
    // mark can't stick to the time.
    if (line.empty() || (line[0] != ' ' && line[0] != '!'))
        return std::nullopt;
    std::istringstream in(line.substr(1));
    std::string ms, unit, gap;
    if (!(in >> ms >> unit >> gap >> direction) || !AllDigits(ms) || unit != "ms")
        return std::nullopt;
    // The gap is checked for its form only; the block's time comes from the first field.
    if (gap.empty() || (gap[0] != '+' && gap[0] != '-') || !AllDigits(gap.substr(1)))
        return std::nullopt;
    if (direction != "TX" && direction != "RX" && direction != "--")
        return std::nullopt;
    return std::stoll(ms);
}

std::string LineLabel(int number)
{
    return "linha " + std::to_string(number);
}

} // namespace

std::vector<TraceBlock> ParseTrace(const std::string& text)
{
    std::vector<TraceBlock> blocks;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::optional<TraceBlock> framePending; // a monitor line waiting for its bytes
    while (std::getline(in, line)) {
        ++number;
        line = WithoutLineEnd(line);
        if (auto block = RawBlock(line)) {
            blocks.push_back(std::move(*block));
            framePending.reset();
            continue;
        }
        std::string direction;
        if (const auto ms = MonitorFrameLine(line, direction)) {
            // A new frame line replaces one still waiting, so bytes never attach to an older
            // frame. After a failure nothing waits.
            framePending.reset();
            if (direction != "--")
                framePending = TraceBlock{*ms, direction == "TX", {}};
            continue;
        }
        const auto label = line.find(kBytesLabel);
        // The label must be the first thing on the line after spaces, so text that merely mentions
        // it is ignored.
        if (label != std::string::npos && line.find_first_not_of(' ') == label) {
            if (!framePending)
                continue; // the bytes of a line we passed over
            auto bytes = HexPairs(line.substr(label + std::string(kBytesLabel).size()));
            // Here a frame line has promised bytes, so unreadable ones are an error rather than a
            // line to skip.
            if (!bytes)
                throw std::runtime_error(LineLabel(number) + ": bytes que não são hexadecimais");
            framePending->bytes = std::move(*bytes);
            blocks.push_back(std::move(*framePending));
            framePending.reset();
        }
    }
    // A frame still waiting at the end of the text is dropped and does not count as a block.
    if (blocks.empty())
        throw std::runtime_error("nenhum bloco de bytes (nem de --trace=raw, nem de um log salvo do monitor)");
    return blocks;
}

std::vector<TraceBlock> ReadTrace(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("não foi possível ler " + path);
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return ParseTrace(text.str());
    } catch (const std::runtime_error& e) {
        // The result reads as path, line, reason, with the line left out when the whole trace is
        // empty.
        throw std::runtime_error(path + ": " + e.what());
    }
}

} // namespace vr52sim
