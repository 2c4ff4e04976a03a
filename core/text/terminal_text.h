#pragma once
#include <string>
#include <string_view>

namespace vr52lq {

// A UTF-8 text made safe to show on a terminal: every control character (C0,
// DEL and the C1 range U+0080-U+009F) and every byte that is not part of a
// valid UTF-8 sequence becomes the four characters \xHH (its value, in
// upper-case hexadecimal). Bytes from the line or from a file can then
// neither drive the terminal (ESC sequences, BEL, a CR that overwrites what
// was shown) nor cut a line short (NUL). `keepLayout` keeps line feeds and
// tabs, for a message of several lines; a result line keeps neither, so it
// stays one line. Everything else is kept as it is.
std::string TerminalText(std::string_view utf8, bool keepLayout = false);

} // namespace vr52lq
