/*
 * Lays the capture summary out as an aligned UTF-8 table, and holds the number and time formats
 * that the CSV lines use too. The table takes two passes: the rows are fetched, sorted and turned
 * into text, then the widest cell of each column is measured, and only then are the cells padded
 * and joined.
 */
#include "capture/capture_summary_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "host/local_time.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
constexpr std::size_t kColumns = 9;
using Row = std::array<std::string, kColumns>;
// Numbers line up on the right, texts on the left.
constexpr std::array<bool, kColumns> kRightAligned = {false, true, true, true, false, false, true, false, false};

Row headerRow()
{
    return {"Tag", "Decimal", "Leituras", "Por segundo", "Primeira", "Última", "Há (s)", "Cabeçalho", "Final"};
}

Row rowOf(const TagReads& tag)
{
    // The order must match headerRow and kRightAligned. The tag's bytes are converted first
    // because widthOf counts characters in UTF-8.
    return {Win1252ToUtf8(tag.tag),  std::to_string(tag.value), std::to_string(tag.reads),
            OneDecimal(tag.perSecond), TimeOfDay(tag.firstSeen), TimeOfDay(tag.lastSeen),
            OneDecimal(tag.secondsAgo), Win1252ToUtf8(tag.head), Win1252ToUtf8(tag.tail)};
}

// Characters on the screen: UTF-8 continuation bytes take no room.
std::size_t widthOf(const std::string& utf8)
{
    // "Há (s)" is seven bytes but six characters wide; counting bytes would push its column out of
    // line.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string lineOf(const Row& row, const std::array<std::size_t, kColumns>& widths)
{
    std::string line;
    for (std::size_t i = 0; i < kColumns; ++i) {
        // The width must be no less than the cell's own, or the unsigned subtraction would wrap to
        // a huge length. It holds because the widths are measured over the same rows.
        const std::string padding(widths[i] - widthOf(row[i]), ' ');
        if (i > 0)
            line += "  ";
        // In a column 8 wide, "12" gets six spaces before it, or after it when the column is
        // left-aligned. The last column is not padded, so no line gets padding at its end.
        line += kRightAligned[i] ? padding + row[i] : row[i] + (i + 1 < kColumns ? padding : "");
    }
    return line;
}

std::tm localParts(std::chrono::system_clock::time_point when)
{
    return platform::LocalParts(std::chrono::system_clock::to_time_t(when));
}
} // namespace

std::vector<std::string> CaptureSummaryLines(const CaptureSummary& summary, const CaptureTime& now)
{
    std::vector<TagReads> tags = summary.Rows(now);
    // Rows come in the order first seen, and a stable sort leaves tags with equal reads in it.
    std::stable_sort(tags.begin(), tags.end(), [](const TagReads& a, const TagReads& b) { return a.reads > b.reads; });
    std::vector<Row> rows{headerRow()};
    for (const TagReads& tag : tags)
        rows.push_back(rowOf(tag));
    // The header is one of the rows measured, so a column is never narrower than its title, even
    // when no tag was read.
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows)
        for (std::size_t i = 0; i < kColumns; ++i)
            widths[i] = std::max(widths[i], widthOf(row[i]));

    // The title stays out of the measured rows, as its length would otherwise widen the first
    // column.
    std::vector<std::string> lines{CaptureSummaryTitle(summary, now)};
    for (const Row& row : rows)
        lines.push_back(lineOf(row, widths));
    lines.push_back(BadInputLine(summary.Bad()));
    if (summary.TagsLeftOut() > 0)
        lines.push_back("Leituras de tags além dos " + std::to_string(CaptureSummary::kMaxTags) +
                        " listados: " + std::to_string(summary.TagsLeftOut()));
    return lines;
}

std::string CaptureSummaryTitle(const CaptureSummary& summary, const CaptureTime& now)
{
    const std::size_t tags = summary.TagCount();
    const uint64_t reads = summary.Reads();
    return "Resumo da captura: " + std::to_string(tags) + (tags == 1 ? " tag, " : " tags, ") + std::to_string(reads) +
           (reads == 1 ? " leitura (" : " leituras (") + OneDecimal(summary.ReadsPerSecond(now)) +
           " por segundo nos últimos " + std::to_string(CaptureSummary::kRateSeconds) + " s)";
}

std::string BadInputLine(const BadInput& bad)
{
    return "Quadros ruins: " + std::to_string(bad.cutFrames) + " cortados, " + std::to_string(bad.noiseBytes) +
           " bytes de ruído, " + std::to_string(bad.unreadableTags) + " com tag ilegível, " +
           std::to_string(bad.discardedBytes) + " bytes descartados" +
           // Only a confirming capture meets them: the line of the others stays as it was.
           (bad.replies > 0 ? ", " + std::to_string(bad.replies) + " respostas de comando descartadas" : "");
}

std::string OneDecimal(double value)
{
    // to_chars ignores the locale, which the window sets to the user's.
    std::array<char, 32> text{};
    // 48.24 becomes "48.2" and then "48,2". to_chars writes no closing zero, so the string is cut
    // at `end`; a number too long for the buffer gives "0,0".
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    std::string result = error == std::errc() ? std::string(text.data(), end) : "0.0";
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

std::string TimeOfDay(std::chrono::system_clock::time_point when)
{
    const std::tm parts = localParts(when);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text.data();
}

std::string DateAndTime(std::chrono::system_clock::time_point when)
{
    const std::tm parts = localParts(when);
    // Room for any int in each field, so that the compiler sees nothing cut.
    std::array<char, 80> text{};
    // tm_year counts from 1900 and tm_mon from 0, so May 2026 arrives as 126 and 4.
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text.data();
}

} // namespace vr52lq
