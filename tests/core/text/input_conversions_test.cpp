/*
 * Pins the rules that turn typed text into numbers, and the rules that then pass or refuse those
 * numbers. A refusal rule returns nullptr to let a value out, or the exact message to show. Some
 * refusal cases take their input from RelayTimeCount, so conversion and limit are checked as one
 * chain. The last test packs an index and a flag into one byte and takes them apart again.
 */
#include <gtest/gtest.h>

#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/input_conversions.h"

using namespace vr52lq;

TEST(StrToInt, AcceptsSignedDecimalWithinInt32)
{
    // Both ends of int32 must convert, and leading zeros do not change the base or the value:
    // "007" gives 7.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"0", 0},           {"200", 200},       {"-500", -500}, {"+7", 7},
                 {"007", 7},          {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseNamingTheText)
{
    // The two ten-digit numbers lie one past each end of int32; the twenty-digit one would
    // overflow 64 bits as well.
    for (const char* text : {"", "-", "+", "abc", "12a", " 12", "12 ", "1.5", "2147483648", "-2147483649",
                             "99999999999999999999", "0x10", "--1"}) {
        try {
            StrToInt(text);
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            // The quotes are part of the search: for the empty text a bare search would match any
            // message.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(HexByte, KeepsTheLowByteOfTheAcceptedDigits)
{
    EXPECT_EQ(HexByte("82"), 0x82);
    EXPECT_EQ(HexByte("1FF"), 0xFF);
    // Reading stops at the first character that is no digit, and what came before it still counts.
    EXPECT_EQ(HexByte("8g"), 0x08); // lower case is no digit
    EXPECT_EQ(HexByte(""), 0x00);
    EXPECT_THROW(HexByte("0000000000000001"), ConversionError); // sixteen digits
}

TEST(RelayTimeCount, TruncatesToUnitsOf250WithAMinimumOfOne)
{
    // 260 / 250 drops its remainder and gives 1; 100, 0 and -500 are raised to 1. 64000 gives 256:
    // the conversion has no upper limit, RelayTimeRefusal sets it.
    const struct {
        const char* ms;
        int32_t count;
    } cases[] = {{"250", 1}, {"1000", 4}, {"260", 1}, {"100", 1}, {"0", 1}, {"-500", 1}, {"64000", 256}};
    for (const auto& c : cases)
        EXPECT_EQ(RelayTimeCount(c.ms), c.count) << c.ms;
    EXPECT_THROW(RelayTimeCount("abc"), ConversionError);
}

// nullptr: the value goes out; otherwise the refusal shown.
struct RefusalCase {
    int32_t value;
    const char* refusal;
};

// EXPECT_STREQ compares the characters and takes nullptr as equal only to nullptr, so an empty
// message would not pass for acceptance.
void expectRefusals(const char* (*rule)(int32_t), std::initializer_list<RefusalCase> cases)
{
    for (const auto& c : cases)
        EXPECT_STREQ(rule(c.value), c.refusal) << c.value;
}

TEST(RelayTimeRefusal, CountsAbove255AreRefused)
{
    const char* tooLarge = "Valor deve ser menor ou igual a 63750!!";
    // The rule sees counts while its message speaks of milliseconds: 255 * 250 = 63750. "63999"
    // still passes because it truncates to 255; "64000" is the first to give 256.
    expectRefusals(RelayTimeRefusal, {{1, nullptr},
                                      {255, nullptr},
                                      {RelayTimeCount("63999"), nullptr},
                                      {256, tooLarge},
                                      {RelayTimeCount("64000"), tooLarge},
                                      {RelayTimeCount("2147483647"), tooLarge}});
}

TEST(ReadTimeoutRefusal, OnlySecondsFrom0To255Pass)
{
    const char* outOfRange = "Valor deve estar entre 0 e 255!!";
    // 256 and INT32_MIN have a low byte of 0, so a rule that narrowed the value before comparing
    // would let them through.
    expectRefusals(ReadTimeoutRefusal, {{0, nullptr},
                                        {45, nullptr},
                                        {255, nullptr},
                                        {256, outOfRange},
                                        {301, outOfRange},
                                        {-1, outOfRange},
                                        {INT32_MIN, outOfRange},
                                        {INT32_MAX, outOfRange}});
}

TEST(SupplyDelayRefusal, MultipleThenMaximumThenMinimum)
{
    const char* notMultiple = "Valor deve ser múltiplo de 100mS!!";
    const char* tooLarge = "Valor deve ser menor ou igual a 2000!!";
    const char* tooSmall = "Valor deve ser maior ou igual a 0!!";
    // 2050 and -150 break two rules each and must get the multiple message, which fixes the order
    // of the checks.
    expectRefusals(SupplyDelayRefusal, {{0, nullptr},
                                        {100, nullptr},
                                        {2000, nullptr},
                                        {150, notMultiple},
                                        {2050, notMultiple},
                                        {-150, notMultiple},
                                        {2100, tooLarge},
                                        {-100, tooSmall},
                                        {-2000, tooSmall}});
    EXPECT_EQ(SupplyDelayCount(2000), 20);
}

TEST(ProtocolByte, ComposesAndSplitsTheSendAlwaysBit)
{
    EXPECT_EQ(ProtocolByte(0, false), 0x00);
    // The flag is bit 0x10, added to the index: 0x10 + 2 = 0x12.
    EXPECT_EQ(ProtocolByte(2, true), 0x12);
    const ProtocolChoice split = SplitProtocolByte(0x12);
    EXPECT_EQ(split.index, 2);
    EXPECT_TRUE(split.sendAlways);
    const ProtocolChoice plain = SplitProtocolByte(0x01);
    EXPECT_EQ(plain.index, 1);
    EXPECT_FALSE(plain.sendAlways);
}
