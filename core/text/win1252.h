#pragma once
#include <string>
#include <string_view>

// Texts travel and are stored as Windows-1252 bytes; screens and terminals
// speak Unicode (UTF-8). These convert at that edge.
namespace vr52lq {

// Every byte has a form: the five bytes Windows-1252 leaves undefined map to
// the C1 control characters of the same value, so nothing is lost.
std::string Win1252ToUtf8(std::string_view bytes);

// False when the text holds a character with no Windows-1252 form, or is not
// valid UTF-8; `out` is then left empty.
bool Utf8ToWin1252(std::string_view utf8, std::string& out);

// Appends code point `cp` (below U+10000) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace vr52lq
