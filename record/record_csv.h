#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "record_entry.h"

// The production record as a spreadsheet opens it on a Windows PC with
// Portuguese settings: Windows-1252 bytes, fields separated by ";" (the comma
// is the decimal mark there), CR LF line ends, a header line first.
namespace vr52lq::record {

class ProductionRecord;
struct RecordFilter;

// The header line and the line of one entry, without their ends. A
// character with no Windows-1252 form becomes "?"; a text a spreadsheet
// would run as a formula is kept as text.
std::string RecordCsvHeader();
std::string RecordCsvLine(const RecordEntry& entry);

// The header, then one line per entry.
std::vector<std::string> RecordCsvLines(const std::vector<RecordEntry>& entries);

// Writes the file whole or not at all; throws FileError.
void ExportRecordCsv(const std::string& path, const std::vector<RecordEntry>& entries);

// Every entry `filter` lets through, read and written one at a time, so the
// export of a record of any size takes the memory of one entry. The file is
// written whole or not at all. Returns how many entries it holds; throws
// FileError or RecordError.
int64_t ExportRecordCsv(const std::string& path, ProductionRecord& record, const RecordFilter& filter);

} // namespace vr52lq::record
