#pragma once
#include <string>
#include <vector>

#include "record_entry.h"

// The production record as a spreadsheet opens it on a Windows PC with
// Portuguese settings: Windows-1252 bytes, fields separated by ";" (the comma
// is the decimal mark there), CR LF line ends, a header line first.
namespace vr52lq::record {

// The lines without their ends. A character with no Windows-1252 form becomes
// "?"; a text a spreadsheet would run as a formula is kept as text.
std::vector<std::string> RecordCsvLines(const std::vector<RecordEntry>& entries);

// Writes the file whole or not at all; throws FileError.
void ExportRecordCsv(const std::string& path, const std::vector<RecordEntry>& entries);

} // namespace vr52lq::record
