/*
 * Builds the production record's CSV lines and writes them to a file. Header and entries both pass
 * through csvLine(), so they share one conversion; one export collects all lines first, the other
 * streams them from the record.
 */
#include "record_csv.h"

#include "files/text_file.h"
#include "production_record.h"
#include "text/csv_field.h"
#include "text/win1252.h"

namespace vr52lq::record {
namespace {
std::string csvLine(const std::vector<std::string>& utf8Fields)
{
    std::vector<std::string> fields;
    fields.reserve(utf8Fields.size());
    // Converted before joining, so CsvLine() gets Windows-1252 bytes, not UTF-8.
    for (const auto& field : utf8Fields)
        fields.push_back(Utf8ToWin1252OrQuestionMarks(field));
    return CsvLine(fields);
}
} // namespace

std::string RecordCsvHeader() { return csvLine(RecordFieldNames()); }

std::string RecordCsvLine(const RecordEntry& entry) { return csvLine(RecordFields(entry)); }

std::vector<std::string> RecordCsvLines(const std::vector<RecordEntry>& entries)
{
    // With no entries the result is still one line, the header.
    std::vector<std::string> lines{RecordCsvHeader()};
    for (const auto& entry : entries)
        lines.push_back(RecordCsvLine(entry));
    return lines;
}

void ExportRecordCsv(const std::string& path, const std::vector<RecordEntry>& entries)
{
    WriteTextLines(path, RecordCsvLines(entries));
}

int64_t ExportRecordCsv(const std::string& path, ProductionRecord& record, const RecordFilter& filter)
{
    WholeTextFile file(path);
    file.WriteLine(RecordCsvHeader());
    int64_t count = 0;
    record.EachEntry(filter, [&](const RecordEntry& entry) {
        file.WriteLine(RecordCsvLine(entry));
        ++count;
        // False would end the listing early, and Finish() would then keep a truncated export.
        return true;
    });
    // Skipped when the listing or a write throws, so a partial export is never finished.
    file.Finish();
    return count;
}

} // namespace vr52lq::record
