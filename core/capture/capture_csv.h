#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_summary.h"

// A capture in spreadsheet files, with the rules of every CSV the terminal
// writes (text/csv_field.h): Windows-1252, ";" between fields, CR LF.
namespace vr52lq {

// The summary: a header line, one line a tag in the order first seen, then,
// after an empty line, the bad input one count a line. Without line ends.
std::vector<std::string> CaptureSummaryCsvLines(const CaptureSummary& summary, const CaptureTime& now);

// Writes the summary whole or not at all; throws FileError.
void ExportCaptureSummaryCsv(const std::string& path, const CaptureSummary& summary, const CaptureTime& now);

// One line a captured frame, as it comes: "ms;Tag;Decimal;Cabeçalho;Final;Situação",
// the milliseconds since the capture started, the tag and the decimal as the
// log shows them, the frame's other bytes (control bytes as "."), and "ok" or
// "tag ilegível" (a frame the summary counts as bad input).
std::string CaptureCsvHeader();
std::string CaptureCsvLine(int64_t ms, const CapturedFrame& frame);

} // namespace vr52lq
