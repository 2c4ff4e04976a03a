#include <gtest/gtest.h>

#include <optional>

#include "text/conversion_error.h"
#include "text/hex_text.h"

using vr52lq::ByteToHex;
using vr52lq::HexBytes;
using vr52lq::HexCase;
using vr52lq::HexDigitsValue;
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

TEST(HexDigitsValue, OnlyDigitsOfTheAcceptedCaseUpToTheirCount)
{
    const struct {
        const char* text;
        std::size_t most;
        HexCase accepted;
        std::optional<uint32_t> value;
    } cases[] = {
        {"1FF", 4, HexCase::Either, 0x1FF},
        {"1ff", 4, HexCase::Either, 0x1FF},
        {"1ff", 4, HexCase::Upper, std::nullopt}, // the reader's texts have no lower case
        {"4F", 2, HexCase::Upper, 0x4F},
        {"", 4, HexCase::Either, std::nullopt},
        {"12345", 4, HexCase::Either, std::nullopt},
        {"FFFFFFFF", 8, HexCase::Upper, 0xFFFFFFFFu},
        {"1 2", 4, HexCase::Either, std::nullopt},
        {"0x12", 4, HexCase::Either, std::nullopt},
        {"G0", 4, HexCase::Either, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexDigitsValue(c.text, c.most, c.accepted), c.value) << '"' << c.text << '"';
}

TEST(HexBytes, TwoDigitsAByteWithTheSeparatorBetween)
{
    const uint8_t bytes[] = {0x4F, 0x4B, 0x00};
    EXPECT_EQ(HexBytes(bytes, " "), "4F 4B 00");
    EXPECT_EQ(HexBytes(bytes), "4F4B00");
    EXPECT_EQ(HexBytes({}), "");
}
