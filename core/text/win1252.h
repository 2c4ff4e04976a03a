#pragma once
#include <string>
#include <string_view>

// Texts travel and are stored as Windows-1252 bytes; screens and terminals
// speak Unicode (UTF-8). These convert at that edge.
namespace vr52lq {

// Text held as Windows-1252 bytes: what the reader sends, what the files keep.
// A plain std::string in the core is UTF-8 (or, for a path, the file system's
// UTF-8 name); the type says which of the two a string holds.
using Win1252Text = std::string;

// Every byte has a form: the five bytes Windows-1252 leaves undefined map to
// the C1 control characters of the same value, so nothing is lost.
std::string Win1252ToUtf8(std::string_view bytes);

// False when the text holds a character with no Windows-1252 form, or is not
// valid UTF-8; `out` is then left empty.
bool Utf8ToWin1252(std::string_view utf8, Win1252Text& out);

// For files a person reads (a spreadsheet export): a character with no
// Windows-1252 form, or a byte that is not valid UTF-8, becomes "?".
std::string Utf8ToWin1252OrQuestionMarks(std::string_view utf8);

// True when `bytes` is valid UTF-8 holding at least one character beyond
// ASCII: text a modern editor saved. Windows-1252 text with accents is
// almost never valid UTF-8, and plain ASCII reads the same either way.
bool IsUtf8BeyondAscii(std::string_view bytes);

// The first character of valid UTF-8 `utf8` that has no Windows-1252 form,
// as its UTF-8 bytes; empty when every character has one. A byte that is not
// valid UTF-8 is given as it is.
std::string FirstCharacterWithoutWin1252(std::string_view utf8);

// Appends code point `cp` (below U+10000) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace vr52lq
