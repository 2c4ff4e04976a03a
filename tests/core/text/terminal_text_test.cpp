/*
 * Pins how TerminalText rewrites text for display: valid printable UTF-8 passes unchanged, while
 * control characters and bytes that form no valid UTF-8 become \x and two hex digits. Each table
 * row gives one input and its two results, without and with the layout option.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/terminal_text.h"

using vr52lq::TerminalText;

TEST(TerminalText, ControlCharactersAndStrayBytesShowAsEscapes)
{
    using namespace std::string_literals;
    // The fields are std::string so that the s literal keeps its embedded NUL. Literals are split,
    // as in "\x9B" "31m", because the hex escape would otherwise take in the digits after it.
    const struct {
        std::string in, out, outKeepingLayout;
    } cases[] = {
        {"Hexa: 0123456789 - Decimal: 1", "Hexa: 0123456789 - Decimal: 1", "Hexa: 0123456789 - Decimal: 1"},
        {"Relé, Gravação, € ‚ ƒ", "Relé, Gravação, € ‚ ƒ", "Relé, Gravação, € ‚ ƒ"}, // letters stay
        {"\x1B]0;PWN\x07", "\\x1B]0;PWN\\x07", "\\x1B]0;PWN\\x07"},               // a title change
        {"\x1B[2J\x1B[H", "\\x1B[2J\\x1B[H", "\\x1B[2J\\x1B[H"},
        {"OK\rERRO", "OK\\x0DERRO", "OK\\x0DERRO"},                                // CR overwrites
        {"$3\0Z"s, "$3\\x00Z", "$3\\x00Z"},                                         // NUL cuts
        {"a\nb\tc", "a\\x0Ab\\x09c", "a\nb\tc"},                                   // layout, in messages only
        {"\x7F\b", "\\x7F\\x08", "\\x7F\\x08"},
        {"\xC2\x9B" "31m", "\\x9B31m", "\\x9B31m"},                                // C1 CSI as UTF-8
        {"\xC2\x81", "\\x81", "\\x81"},                                            // Windows-1252's undefined 81
        {"\x9B" "31m", "\\x9B31m", "\\x9B31m"},                                    // a stray byte
        {"\xC0\x9B", "\\xC0\\x9B", "\\xC0\\x9B"},                                  // overlong form
        {"\xE2\x82", "\\xE2\\x82", "\\xE2\\x82"},                                  // cut sequence
        {"\xF0\x9F\x93\xA1", "\xF0\x9F\x93\xA1", "\xF0\x9F\x93\xA1"},              // beyond the BMP stays
        {"C:\\Lista\\x41.txt", "C:\\Lista\\x41.txt", "C:\\Lista\\x41.txt"},       // backslashes stay
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText(c.in), c.out) << c.in;
        // Passing true spares only line feed and tab; a carriage return stays escaped in both
        // modes.
        EXPECT_EQ(TerminalText(c.in, true), c.outKeepingLayout) << c.in;
    }
}
