#include "formats/tag_list_file.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "files/path_reason.h"
#include "files/text_file.h"
#include "os/utf8_path.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {

constexpr std::size_t kTagDigits = 6;
constexpr std::size_t kDescriptionStart = 7; // position 8; position 7 is the "*"

// Characters [start, start + count) of the line, fewer where it ends sooner.
std::string_view part(std::string_view line, std::size_t start, std::size_t count = std::string_view::npos)
{
    return start < line.size() ? line.substr(start, count) : std::string_view{};
}

} // namespace

std::string TagListFileRefusal(const std::string& fileName)
{
    namespace fs = std::filesystem;
    if (const char* unusable = UnusablePathReason(fileName))
        return fileName + ": " + unusable + ".";
    std::error_code error;
    const fs::file_status status = fs::status(platform::PathFromUtf8(fileName), error);
    if (status.type() == fs::file_type::not_found)
        return "O arquivo " + fileName + " não existe.";
    if (status.type() != fs::file_type::regular)
        return fileName + " não é um arquivo comum (dispositivo, pasta ou FIFO não servem de lista).";
    const std::uintmax_t size = fs::file_size(platform::PathFromUtf8(fileName), error);
    if (error)
        return "Não foi possível ler " + fileName + ": " + error.message() + ".";
    if (size > kMaxTagListFileBytes)
        return "O arquivo " + fileName + " tem " + std::to_string(size) + " bytes, mais que o limite de " +
               std::to_string(kMaxTagListFileBytes) + " bytes (1 MiB) de uma lista.";
    return {};
}

std::string ReadTagListLines(const std::string& fileName, std::vector<Win1252Text>& lines)
{
    const std::string reason = ReadTextLinesAsWin1252(fileName, lines);
    return reason.empty() ? reason : fileName + ": " + reason;
}

bool IsTagListHeader(const std::string& line)
{
    return line == kTagListHeader;
}

TagRecord RecordFromLine(const std::string& line)
{
    TagRecord record{};
    for (std::size_t i = 0; i < kTagBytes; ++i)
        record[i] = static_cast<uint8_t>(HexTextToInt(part(line, 2 * i, 2)) & 0xFF);
    const std::string_view description = part(line, kDescriptionStart, kDescriptionBytes);
    std::size_t at = kTagBytes;
    for (char c : description)
        record[at++] = static_cast<uint8_t>(c);
    while (at < record.size())
        record[at++] = ' ';
    return record;
}

std::string LineFromRecord(const TagRecord& record)
{
    std::string line;
    for (std::size_t i = 0; i < kTagBytes; ++i)
        line += ByteToHex(record[i]);
    line += '*';
    line.append(record.begin() + kTagBytes, record.end());
    return line;
}

std::string GridSaveLine(const std::string& tagCell, const std::string& description)
{
    return tagCell.substr(0, kTagDigits) + "*" + description;
}

std::pair<std::string, std::string> GridLoadRow(const std::string& line)
{
    return {std::string(part(line, 0, kTagDigits)), std::string(part(line, kDescriptionStart))};
}

} // namespace vr52lq
