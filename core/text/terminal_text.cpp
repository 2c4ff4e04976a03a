/*
 * Walks the input once, one UTF-8 sequence at a time, and either copies the sequence or writes it
 * as an escape. The decoder reports a length and a code point: length 0 sends just the byte at
 * hand to the escape, any other length moves past the whole sequence. No state outlives a call.
 */
#include "text/terminal_text.h"

#include <cstdint>

#include "text/hex_text.h"

namespace vr52lq {
namespace {

// Length of the valid UTF-8 sequence at `pos` and its code point; 0 when the
// bytes there are no such sequence (stray continuation, truncation, overlong
// form, surrogate, beyond U+10FFFF).
std::size_t sequenceAt(std::string_view text, std::size_t pos, char32_t& cp)
{
    const auto lead = static_cast<uint8_t>(text[pos]);
    std::size_t length = 1;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
        cp = lead & 0x1F, length = 2, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        cp = lead & 0x0F, length = 3, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        cp = lead & 0x07, length = 4, minimum = 0x10000;
    else
        return 0;
    // The loop below reads `length` bytes unchecked, so this test has to come first.
    if (text.size() - pos < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[pos + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the minimum 0x80, so this overlong form gives 0.
    const bool valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    return valid ? length : 0;
}

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

void appendEscape(std::string& out, uint8_t value)
{
    out += "\\x";
    out += ByteToHex(value);
}

} // namespace

std::string TerminalText(std::string_view utf8, bool keepLayout)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = sequenceAt(utf8, pos, cp);
        if (length == 0) {
            // Giving up one byte lets a valid character right after a broken lead survive.
            appendEscape(out, static_cast<uint8_t>(utf8[pos++]));
            continue;
        }
        const bool layout = keepLayout && (cp == '\n' || cp == '\t');
        // Control code points end at 0x9F, so the cast to one byte loses nothing: C2 9B becomes a
        // single \x9B.
        if (isControl(cp) && !layout)
            appendEscape(out, static_cast<uint8_t>(cp));
        else
            out.append(utf8.substr(pos, length));
        pos += length;
    }
    return out;
}

} // namespace vr52lq
