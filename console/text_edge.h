#pragma once
#include <QString>

#include <string>

class QLineEdit;

// The window speaks Unicode; the reader, the files and the conversions speak
// Windows-1252 bytes. Texts cross here, and only here.
namespace console {

QString FromWin1252(const std::string& bytes);
// A character the code page cannot hold becomes '?', so a stray symbol typed
// into a number field is reported as that field's text, not as an empty one.
std::string ToWin1252(const QString& text);
std::string EditBytes(const QLineEdit* edit);

// Messages of the protocol library are UTF-8 but may quote the technician's
// Windows-1252 text; each byte that is not part of valid UTF-8 is read as
// Windows-1252.
QString MessageText(const char* what);

} // namespace console
