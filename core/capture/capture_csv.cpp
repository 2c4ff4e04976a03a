/*
 * Builds the CSV lines of a capture, both the summary's table and the running line for each frame.
 * Literals written here in UTF-8 are converted field by field, while the bytes of a tag are
 * Windows-1252 already and go in unconverted; both ways end in CsvLine. Nothing is kept between
 * calls, so the caller decides when the header goes out and for which moment rates and ages are
 * worked out.
 */
#include "capture/capture_csv.h"

#include "files/text_file.h"
#include "capture/capture_summary_lines.h"
#include "text/csv_field.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
std::string fromUtf8(const std::string& utf8)
{
    return Utf8ToWin1252OrQuestionMarks(utf8);
}

std::string csvLineOfUtf8(const std::vector<std::string>& utf8Fields)
{
    std::vector<std::string> fields;
    fields.reserve(utf8Fields.size());
    for (const auto& field : utf8Fields)
        fields.push_back(fromUtf8(field));
    return CsvLine(fields);
}

std::string summaryLine(const TagReads& tag)
{
    // These nine fields must keep the order of the header in CaptureSummaryCsvLines. tag, head and
    // tail skip fromUtf8: read as UTF-8, their bytes above 0x7F would be damaged.
    const std::vector<std::string> fields{tag.tag,
                                          std::to_string(tag.value),
                                          std::to_string(tag.reads),
                                          fromUtf8(OneDecimal(tag.perSecond)),
                                          DateAndTime(tag.firstSeen),
                                          DateAndTime(tag.lastSeen),
                                          fromUtf8(OneDecimal(tag.secondsAgo)),
                                          tag.head,
                                          tag.tail};
    return CsvLine(fields);
}

std::string countLine(const char* utf8Name, uint64_t count)
{
    return csvLineOfUtf8({utf8Name, std::to_string(count)});
}

} // namespace

std::vector<std::string> CaptureSummaryCsvLines(const CaptureSummary& summary, const CaptureTime& now)
{
    std::vector<std::string> lines{csvLineOfUtf8({"Tag", "Decimal", "Leituras", "Leituras por segundo (últimos 10 s)",
                                                  "Primeira leitura", "Última leitura", "Há (s)", "Cabeçalho",
                                                  "Final"})};
    for (const TagReads& tag : summary.Rows(now))
        lines.push_back(summaryLine(tag));
    const BadInput& bad = summary.Bad();
    lines.emplace_back();
    lines.push_back(countLine("Quadros cortados", bad.cutFrames));
    lines.push_back(countLine("Bytes de ruído", bad.noiseBytes));
    lines.push_back(countLine("Quadros com tag ilegível", bad.unreadableTags));
    lines.push_back(countLine("Bytes descartados", bad.discardedBytes));
    // The four counts above are written even at zero, this one and the next only when there is
    // something to tell, so their place in the file is not fixed.
    if (bad.replies > 0)
        lines.push_back(countLine("Respostas de comando descartadas", bad.replies));
    if (summary.TagsLeftOut() > 0)
        lines.push_back(countLine("Leituras de tags não listados", summary.TagsLeftOut()));
    return lines;
}

void ExportCaptureSummaryCsv(const std::string& path, const CaptureSummary& summary, const CaptureTime& now)
{
    WriteTextLines(path, CaptureSummaryCsvLines(summary, now));
}

std::string CaptureCsvHeader()
{
    return csvLineOfUtf8({"ms", "Tag", "Decimal", "Cabeçalho", "Final", "Situação"});
}

std::string CaptureCsvLine(int64_t ms, const CapturedFrame& frame)
{
    // ShownBytes keeps a control byte in the frame from breaking the line. The last field uses the
    // same test by which AddFrame counts unreadableTags.
    const std::vector<std::string> fields{std::to_string(ms),           ShownBytes(frame.Tag()),
                                          std::to_string(frame.value),  ShownBytes(frame.Head()),
                                          ShownBytes(frame.Tail()),
                                          IsReadableTag(frame.Tag()) ? "ok" : fromUtf8("tag ilegível")};
    return CsvLine(fields);
}

} // namespace vr52lq
