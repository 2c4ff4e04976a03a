// Windows-1252 <-> UTF-8 against the code page's table: every byte string
// goes to UTF-8 and back unchanged, each byte to its own character; UTF-8
// that converts comes back unchanged.
#include <string>

#include "fuzz_check.h"
#include "text/win1252.h"

namespace {
// Characters of bytes 0x80..0x9F; the five the code page leaves undefined
// are the C1 controls of the same value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t characterOf(uint8_t byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string expected;
    for (uint8_t b : bytes)
        expected += utf8(characterOf(b));
    const std::string converted = vr52lq::Win1252ToUtf8(bytes);
    FUZZ_CHECK(converted == expected);
    std::string back;
    FUZZ_CHECK(vr52lq::Utf8ToWin1252(converted, back));
    FUZZ_CHECK(back == bytes);

    // The same input read as UTF-8: what converts is exactly what goes back.
    std::string asWin1252;
    if (vr52lq::Utf8ToWin1252(bytes, asWin1252))
        FUZZ_CHECK(vr52lq::Win1252ToUtf8(asWin1252) == bytes);
    else
        FUZZ_CHECK(asWin1252.empty());
    return 0;
}
