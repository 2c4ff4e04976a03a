/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, including the bytes
 * that Windows-1252 leaves undefined and the texts it cannot hold.
 */
#include <gtest/gtest.h>

#include "text/win1252.h"

using namespace vr52lq;

TEST(Win1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // The counter is an int because a char could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToWin1252(Win1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Win1252, ConvertsThePortugueseTextsAndTheHighControls)
{
    EXPECT_EQ(Win1252ToUtf8("REL\xC9: 1"), "RELÉ: 1");
    EXPECT_EQ(Win1252ToUtf8("\x80\x93\x9F"), "€“Ÿ");
    EXPECT_EQ(Win1252ToUtf8("\x81\x8D"), "\xC2\x81\xC2\x8D"); // undefined bytes keep their value
    std::string out;
    ASSERT_TRUE(Utf8ToWin1252("Padrão €", out));
    EXPECT_EQ(out, "Padr\xE3o \x80");
}

TEST(Win1252, RefusesWhatHasNoFormAndLeavesOutputEmpty)
{
    // U+0080 is refused although U+0081 converts, since byte 80 already means the euro sign.
    for (const char* text : {"日本", "\xC2\x80" /* U+0080 */, "\xC3" /* truncated */, "\xC0\xAF" /* overlong */,
                             "\xED\xA0\x80" /* surrogate */, "\x80" /* stray continuation */}) {
        // Filled beforehand, so that a refusal which leaves the output untouched is caught.
        std::string out = "previous";
        EXPECT_FALSE(Utf8ToWin1252(text, out)) << text;
        EXPECT_TRUE(out.empty());
    }
}
