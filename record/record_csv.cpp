/*
 * Turns record entries into Windows-1252 CSV lines, header first, and writes them to a file.
 * Header and entries pass through the same helper, so both are converted alike.
 */
#include "record_csv.h"

#include "files/text_file.h"
#include "text/csv_field.h"
#include "text/win1252.h"

namespace vr52lq::record {
namespace {
std::string csvLine(const std::vector<std::string>& utf8Fields)
{
    // Each field is converted before joining, so CsvLine() receives Windows-1252 bytes, not UTF-8.
    std::vector<std::string> fields;
    fields.reserve(utf8Fields.size());
    for (const auto& field : utf8Fields)
        fields.push_back(Utf8ToWin1252OrQuestionMarks(field));
    return CsvLine(fields);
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
