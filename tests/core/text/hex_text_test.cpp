#include <gtest/gtest.h>

#include "text/conversion_error.h"
#include "text/hex_text.h"

using vr52lq::ByteToHex;
using vr52lq::HexTextToInt;

TEST(HexTextToInt, AcceptsOnlyUpperCaseDigitsAndSkipsTheRest)
{
    const struct {
        const char* text;
        uint64_t value;
    } cases[] = {
        {"", 0},
        {"xyz", 0},
        {"0a", 0},
        {"a5", 5},
        {"A5", 0xA5},
        {"FF", 255},
        {"00FF", 255},
        {"1A-2b", 0x1A2},
        {" 7F", 0x7F},
        {"0x1F", 31},
        {"0000ABCDEF", 11259375},
        {"FFFFFFFFFFFFFFF", (1ULL << 60) - 1},
        {"000000000000001", 1},
        {"\xC9\x80 12", 0x12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexTextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexTextToInt, CallerKeepingAByteGetsTheLowBits)
{
    EXPECT_EQ(static_cast<uint8_t>(HexTextToInt("1FF")), 0xFF);
}

TEST(HexTextToInt, SixteenAcceptedDigitsFailWithNoValue)
{
    for (const char* text : {"1000000000000000", "0000000000000001", "FFFFFFFFFFFFFFFF", "12-34-56-78-9A-BC-DE-F0-11"})
        EXPECT_THROW(HexTextToInt(text), vr52lq::ConversionError) << text;
}

TEST(ByteToHex, TwoUpperCaseDigits)
{
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(133), "85");
    EXPECT_EQ(ByteToHex(255), "FF");
}
