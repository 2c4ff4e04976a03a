/*
 * Converts between single bytes and UTF-8 by way of code points. One table serves both directions:
 * indexed by byte going out, searched by code point coming back. The functions that read UTF-8
 * share one decoder, which advances the caller's position, and they differ in how they treat a
 * failure: refuse the text, put a question mark, or report the character. They keep no state
 * between calls.
 */
#include "text/win1252.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vr52lq {
namespace {
// Bytes 0x80..0x9F; every other byte is the code point of the same value.
// The five bytes the code page leaves undefined keep their own value (C1).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t codePointOf(uint8_t byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte};
}

// -1 when there is no byte for the code point.
int byteOf(char32_t cp)
{
    // Code points 0x80..0x9F must go through the table, not straight back as bytes: U+0081 is
    // listed and gives 0x81, while U+0080 is not and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at `pos`, advancing it; false on malformed input
// (stray continuation, truncation, overlong form, surrogate, beyond U+10FFFF).
bool decodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp)
{
    const auto lead = static_cast<uint8_t>(text[pos]);
    int extra = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F, extra = 1, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F, extra = 2, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07, extra = 3, minimum = 0x10000;
    } else {
        return false;
    }
    // `pos` must index an existing byte, or this subtraction would wrap; the callers' loop
    // conditions see to that.
    if (text.size() - pos - 1 < static_cast<std::size_t>(extra))
        return false;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<uint8_t>(text[pos + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The position moves before the range check. A complete sequence with a bad value thus fails
    // with `pos` behind it, while a broken one fails with `pos` untouched;
    // Utf8ToWin1252OrQuestionMarks tells the two apart by this.
    pos += 1 + extra;
    return cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}
} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are the longest form written here: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Win1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // A lower bound only, since one byte can grow to three.
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, codePointOf(static_cast<uint8_t>(c)));
    return out;
}

bool Utf8ToWin1252(std::string_view utf8, std::string& out)
{
    // Clearing comes before the first read, so `utf8` must not view the storage of `out`. The text
    // is built apart and moved in at the end, which keeps `out` empty on each failure.
    out.clear();
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        if (!decodeUtf8(utf8, pos, cp))
            return false;
        const int byte = byteOf(cp);
        if (byte < 0)
            return false;
        result += static_cast<char>(byte);
    }
    out = std::move(result);
    return true;
}

std::string Utf8ToWin1252OrQuestionMarks(std::string_view utf8)
{
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t start = pos;
        if (!decodeUtf8(utf8, pos, cp)) {
            // A whole sequence out of range is one character; a broken one
            // gives up its first byte only.
            result += '?';
            // E2 41 gives "?" and then "A", because the broken lead costs one byte; the surrogate
            // ED A0 80 gives a single "?". Without the forced step a broken byte would loop
            // forever.
            pos = pos == start ? start + 1 : pos;
            continue;
        }
        const int byte = byteOf(cp);
        result += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return result;
}

bool IsUtf8BeyondAscii(std::string_view bytes)
{
    bool beyondAscii = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        char32_t cp = 0;
        if (!decodeUtf8(bytes, pos, cp))
            return false;
        // A sequence longer than one byte is beyond ASCII. The scan goes on after finding one, as
        // a malformed byte further on still makes the answer false.
        beyondAscii = beyondAscii || pos - start > 1;
    }
    return beyondAscii;
}

std::string FirstCharacterWithoutWin1252(std::string_view utf8)
{
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        char32_t cp = 0;
        // `start` is used because the decoder may already have moved `pos`.
        if (!decodeUtf8(utf8, pos, cp))
            return std::string(utf8.substr(start, 1));
        if (byteOf(cp) < 0)
            return std::string(utf8.substr(start, pos - start));
    }
    return {};
}

} // namespace vr52lq
