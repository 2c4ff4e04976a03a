#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "capture/capture_summary.h"

// The capture summary as text: the table the tool prints at the end of a
// capture (UTF-8, one line each), and the pieces the window shows of it.
namespace vr52lq {

// "Resumo da captura: 3 tags, 1500 leituras (48,2 por segundo nos últimos 10 s)",
// the table's header and one row a tag, the most read first (in the order
// first seen among equals), then the bad input line (and the reads of the
// tags that did not fit, if any).
std::vector<std::string> CaptureSummaryLines(const CaptureSummary& summary, const CaptureTime& now);

// "Resumo da captura: 3 tags, 1500 leituras (48,2 por segundo nos últimos 10 s)"
std::string CaptureSummaryTitle(const CaptureSummary& summary, const CaptureTime& now);

// "Quadros ruins: 2 cortados, 5 bytes de ruído, 1 com tag ilegível, 0 bytes descartados",
// then ", 3 respostas de comando descartadas" when a confirmation's reply came twice or late.
std::string BadInputLine(const BadInput& bad);

// "48,2": one decimal, a comma for the decimal mark.
std::string OneDecimal(double value);

// "09:12:40" and "2026-05-01 09:12:40", local time.
std::string TimeOfDay(std::chrono::system_clock::time_point when);
std::string DateAndTime(std::chrono::system_clock::time_point when);

} // namespace vr52lq
