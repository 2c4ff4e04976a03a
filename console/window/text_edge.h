#pragma once
#include <QString>

#include <string>

class QLineEdit;

// The window speaks Unicode; the reader, the files and the conversions speak
// Windows-1252 bytes. Texts cross here, and only here.
namespace console {

QString FromWin1252(const std::string& bytes);
// Two contracts for text going out. Typed input is converted with every
// character the code page cannot hold replaced by '?', so a stray symbol in a
// number field is reported as that field's text, not as an empty one.
std::string ToWin1252Replacing(const QString& text);
std::string EditBytes(const QLineEdit* edit); // ToWin1252Replacing of its text
// Text to be kept (a list file) is refused whole: false, and nothing in
// `bytes` worth keeping, when a character has no Windows-1252 form.
bool ToWin1252Exactly(const QString& text, std::string& bytes);

// Messages of the protocol library are UTF-8 but may quote the technician's
// Windows-1252 text; each byte that is not part of valid UTF-8 is read as
// Windows-1252.
QString MessageText(const char* what);

} // namespace console
