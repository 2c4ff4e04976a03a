#include "formats/port_settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/file_error.h"
#include "files/text_file.h"
#include "os/file_platform.h"
#include "os/utf8_path.h"
#include "text/com_name.h"
#include "text/hex_text.h"
#include "text/messages.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
constexpr std::string_view kGroup = "portas";
constexpr std::string_view kGroupLine = "[portas]";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isGroupLine(std::string_view line)
{
    line = trimmed(line);
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool isGroup(std::string_view line, std::string_view name)
{
    line = trimmed(line);
    return isGroupLine(line) && line.substr(1, line.size() - 2) == name;
}

// The key of a "key=value" line; empty for anything else.
std::string_view keyOf(std::string_view line)
{
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, eq));
}

// Reads "\xHHHH" (up to four hex digits) from text[i], past the 'x'.
unsigned hexEscape(std::string_view text, std::size_t& i)
{
    unsigned code = 0;
    for (int digits = 0; digits < 4 && i + 1 < text.size(); ++digits) {
        const int digit = HexDigitValue(text[i + 1], HexCase::Either);
        if (digit < 0)
            break;
        code = code * 16 + static_cast<unsigned>(digit);
        ++i;
    }
    return code;
}

char simpleEscape(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    default: return c; // \\ \" \' \? and anything unknown stand for themselves
    }
}

// A text value as the settings object writes it: plain, or in double quotes
// with backslash escapes; a ';' outside quotes starts a comment.
std::string unescaped(std::string_view raw)
{
    raw = trimmed(raw);
    std::string out;
    std::size_t kept = 0; // spaces outside quotes before a comment do not count
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ';' && !quoted)
            break;
        if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            if (next == 'x')
                AppendUtf8(out, hexEscape(raw, i));
            else
                out += simpleEscape(next);
        } else {
            out += c;
        }
        if (quoted || (c != ' ' && c != '\t'))
            kept = out.size();
    }
    out.resize(kept);
    // Marks a value of another type (@ByteArray, @Variant); "@@" is a text's own '@'.
    if (!out.empty() && out[0] == '@')
        return out.compare(0, 2, "@@") == 0 ? out.substr(1) : std::string{};
    return out;
}

// The value as the settings object reads it back unchanged.
std::string escaped(const std::string& device)
{
    const bool plain = device.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789/._:+-~") == std::string::npos;
    if (plain)
        return device;
    std::string out = "\"";
    for (char c : device) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> linesOf(const std::string& file)
{
    if (!FileExists(file))
        return {};
    return ReadTextLines(file);
}

// [first, end) of the group's lines after its header; npos when the file has no such group.
std::pair<std::size_t, std::size_t> groupLines(const std::vector<std::string>& lines)
{
    std::size_t first = std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (first == std::string::npos) {
            if (isGroup(lines[i], kGroup))
                first = i + 1;
        } else if (isGroupLine(lines[i])) {
            return {first, i};
        }
    }
    return {first, lines.size()};
}

void setLine(std::vector<std::string>& lines, const std::string& key, const std::string& line)
{
    auto [first, end] = groupLines(lines);
    if (first == std::string::npos) {
        if (line.empty())
            return;
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.emplace_back(kGroupLine);
        lines.push_back(line);
        return;
    }
    // Every line of the key goes (a hand-edited file may repeat it); the new one
    // takes the place of the first, or follows the group's last entry.
    std::size_t at = std::string::npos;
    for (std::size_t i = end; i-- > first;) {
        if (keyOf(lines[i]) != key)
            continue;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        --end;
        at = i;
    }
    if (line.empty())
        return;
    if (at == std::string::npos) {
        at = end;
        while (at > first && trimmed(lines[at - 1]).empty())
            --at;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}
} // namespace

std::string PortSettingsPath()
{
    const char sep = platform::kPathSeparator;
    return platform::UserSettingsFolder() + sep + "vr52lq" + sep + "vr52lq.ini";
}

std::map<int, std::string> ReadPortBindings(const std::string& file)
{
    std::map<int, std::string> bindings;
    std::vector<std::string> lines;
    try {
        lines = linesOf(file);
    } catch (const FileError&) {
        return bindings;
    }
    const auto [first, end] = groupLines(lines);
    for (std::size_t i = first; first != std::string::npos && i < end; ++i) {
        const int number = ComNumberOf(keyOf(lines[i]));
        if (number <= 0)
            continue;
        std::string device = unescaped(std::string_view(lines[i]).substr(lines[i].find('=') + 1));
        if (device.empty())
            bindings.erase(number);
        else
            bindings[number] = std::move(device);
    }
    return bindings;
}

void WritePortBinding(const std::string& file, int number, const std::string& device)
{
    std::vector<std::string> lines = linesOf(file);
    const std::string key = "COM" + std::to_string(number);
    setLine(lines, key, device.empty() ? std::string{} : key + "=" + escaped(device));
    const std::filesystem::path folder = platform::PathFromUtf8(file).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder)
        && !std::filesystem::create_directories(folder, error) && error)
        throw FileError(std::string(msg::kFileWriteFailed) + "\"" + file + "\": " + error.message());
    WriteTextLines(file, lines);
}

} // namespace vr52lq
