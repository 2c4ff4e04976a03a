/*
 * Builds CSV lines field by field, first defusing formulas and then quoting.
 */
#include "text/csv_field.h"

namespace vr52lq {
namespace {
bool looksLikeFormula(std::string_view text)
{
    // "-12" passes unchanged, while "=A1" and a lone "-" get the apostrophe.
    if (text.empty() || text.find_first_of("=+-@\t\r") != 0)
        return false;
    // A negative number is a number, not a formula.
    return !(text[0] == '-' && text.size() > 1 && text.find_first_not_of("0123456789", 1) == std::string_view::npos);
}
} // namespace

std::string CsvField(std::string_view win1252)
{
    std::string text = looksLikeFormula(win1252) ? "'" : "";
    text += win1252;
    // Tested after the apostrophe is added, so that it ends up inside the quotes: =A;B becomes
    // "'=A;B".
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string CsvLine(std::span<const std::string> win1252Fields)
{
    std::string line;
    for (std::size_t i = 0; i < win1252Fields.size(); ++i) {
        if (i > 0)
            line += ';';
        line += CsvField(win1252Fields[i]);
    }
    return line;
}

} // namespace vr52lq
