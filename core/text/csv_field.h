#pragma once
#include <span>
#include <string>
#include <string_view>

// Spreadsheet files as they open on a Windows PC with Portuguese settings:
// Windows-1252 bytes, fields separated by ";" (the comma is the decimal mark
// there), CR LF line ends. Every CSV the terminal writes keeps these rules.
namespace vr52lq {

// One field, from Windows-1252 bytes: a text a spreadsheet would run as a
// formula (it begins with "=", "+", "-", "@", a tab or a CR, and is not a
// negative number) is kept as text behind an apostrophe; a field holding ";",
// a quote or a line end is quoted, its quotes doubled.
std::string CsvField(std::string_view win1252);

// The fields joined by ";", each made safe as CsvField does; no line end.
std::string CsvLine(std::span<const std::string> win1252Fields);

} // namespace vr52lq
