#include "record_csv.h"

#include "files/text_file.h"
#include "text/win1252.h"

namespace vr52lq::record {
namespace {
// Bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

std::string toWin1252(const std::string& utf8)
{
    std::string bytes;
    if (Utf8ToWin1252(utf8, bytes))
        return bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(utf8[i]));
        std::string one;
        bytes += Utf8ToWin1252(utf8.substr(i, length), one) ? one : "?";
        i += length;
    }
    return bytes;
}

bool looksLikeFormula(const std::string& text)
{
    if (text.empty() || text.find_first_of("=+-@\t\r") != 0)
        return false;
    // A negative number is a number, not a formula.
    return !(text[0] == '-' && text.size() > 1 && text.find_first_not_of("0123456789", 1) == std::string::npos);
}

std::string csvField(const std::string& utf8)
{
    std::string text = toWin1252(utf8);
    if (looksLikeFormula(text))
        text = "'" + text;
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        line += csvField(fields[i]);
    }
    return line;
}
} // namespace

std::vector<std::string> RecordCsvLines(const std::vector<RecordEntry>& entries)
{
    std::vector<std::string> lines{csvLine(RecordFieldNames())};
    for (const auto& entry : entries)
        lines.push_back(csvLine(RecordFields(entry)));
    return lines;
}

void ExportRecordCsv(const std::string& path, const std::vector<RecordEntry>& entries)
{
    WriteTextLines(path, RecordCsvLines(entries));
}

} // namespace vr52lq::record
