#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "numbering/serial_numbering.h"
#include "sim_fixture.h"
#include "text/conversion_error.h"

using namespace vr52lq;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

namespace {
// The data of a "W" request frame (no handshake): after STX, head, RS, "W", L, FS.
Bytes requestData(const Bytes& frame)
{
    return Bytes(frame.begin() + 6, frame.begin() + 6 + frame[4]);
}
} // namespace

TEST(SerialNumbering, TextJoinsWeekYearAndNumberAsTyped)
{
    const struct {
        const char* week;
        int year;
        const char* number;
        const char* text;
    } cases[] = {
        {"05", 2024, "001", "0524001"},
        {"5", 2024, "1", "5241"},       // no leading zeros are added
        {"05", 2009, "001", "0509001"}, // the year keeps two digits
        {"12", 2100, "1000", "12001000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialNumberText(c.week, c.year, c.number), c.text);
}

TEST(SerialNumbering, FactoryIdPacketCarriesTheNumberAsTwosComplement)
{
    EXPECT_EQ(FactoryIdPacket(524001), (std::array<uint8_t, 6>{0x97, 0x2B, 0x00, 0x07, 0xFE, 0xE1}));
    EXPECT_EQ(FactoryIdPacket(-2147483647), (std::array<uint8_t, 6>{0x97, 0x2B, 0x80, 0x00, 0x00, 0x01}));
    EXPECT_EQ(FactoryIdPacket(-1), (std::array<uint8_t, 6>{0x97, 0x2B, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(SerialNumbering, NextRunningNumberKeepsAtLeastThreeDigits)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"001", "002"}, {"099", "100"},   {"999", "1000"}, {"1", "002"},
        {"-6", "-005"}, {"-1", "000"},    {"2147483647", "2147483648"}, // no wrap to a negative number
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextRunningNumber(c.before), c.after) << c.before;
    for (const char* bad : {"", "1a", " 1", "abc"})
        EXPECT_THROW(NextRunningNumber(bad), ConversionError) << bad;
}

class SerialWrite : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
    }
};

TEST_F(SerialWrite, WritesReadsBackAndSummarises)
{
    const SerialWriteReport report = WriteAndVerifySerialNumber(524001);
    EXPECT_EQ(report.outcome, SerialWriteOutcome::Verified);
    EXPECT_EQ(report.lines, (Lines{"Tag gravado!!", "TAG lido!!", "00.07.FE.E1 - 524001"}));
    const auto requests = sim().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requestData(requests[0]), (Bytes{0x3C, 0x01, 0x97, 0x2B, 0x00, 0x07, 0xFE, 0xE1, 0x20}));
    EXPECT_EQ(requestData(requests[1]), (Bytes{0x0C, 0x02, 0x70}));
    EXPECT_EQ(sim().activeTag().factoryId, (std::array<uint8_t, 4>{0x00, 0x07, 0xFE, 0xE1}));
}

TEST_F(SerialWrite, NegativeNumberShowsNegativeInTheSummary)
{
    const SerialWriteReport report = WriteAndVerifySerialNumber(-2147483647);
    EXPECT_EQ(report.outcome, SerialWriteOutcome::Verified);
    EXPECT_EQ(report.lines.back(), "80.00.00.01 - -2147483647");
}

TEST_F(SerialWrite, ReadBackThatDiffersIsAnInvalidWrite)
{
    vr52sim::ActiveTagState tag;
    tag.storeOtherId = std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x01};
    sim().setActiveTag(tag);
    const SerialWriteReport report = WriteAndVerifySerialNumber(524001);
    EXPECT_EQ(report.outcome, SerialWriteOutcome::Mismatch);
    EXPECT_EQ(report.lines, (Lines{"Tag gravado!!", "Gravação inválida!!", "00.07.FE.E1 - 524001"}));
}

// The tag's answer says it wrote another ID, and it holds that one: its
// read-back agrees with its answer, but not with the number asked for.
TEST_F(SerialWrite, ATagThatWroteAnotherIdIsAnInvalidWriteThoughItsAnswerAgrees)
{
    vr52sim::ActiveTagState tag;
    tag.storeOtherId = std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x01};
    tag.answerStoredId = true;
    sim().setActiveTag(tag);
    const SerialWriteReport report = WriteAndVerifySerialNumber(524001);
    EXPECT_EQ(report.outcome, SerialWriteOutcome::Mismatch);
    EXPECT_EQ(report.written, "00.00.00.01");
    EXPECT_EQ(report.readBack, "00.00.00.01");
    EXPECT_EQ(report.lines, (Lines{"Tag gravado!!", "Gravação inválida!!", "00.00.00.01 - 1"}));
}

TEST_F(SerialWrite, RefusedWriteSkipsTheReadBackAndSummarisesNothingWritten)
{
    vr52sim::ActiveTagState tag;
    tag.answerErro = true;
    sim().setActiveTag(tag);
    const SerialWriteReport report = WriteAndVerifySerialNumber(524001);
    EXPECT_EQ(report.outcome, SerialWriteOutcome::WriteRefused);
    EXPECT_EQ(report.lines, (Lines{"Erro na comunicação com o tag!!", " - 0"}));
    EXPECT_EQ(sim().Requests().size(), 1u);
}

TEST_F(SerialWrite, FailedWriteExchangeHasNoSummary)
{
    sim().InjectNext(Fault::BadChecksum);
    const SerialWriteReport report = WriteAndVerifySerialNumber(524001);
    EXPECT_EQ(report.outcome, SerialWriteOutcome::WriteFailed);
    EXPECT_EQ(report.err, kErrChecksum);
    EXPECT_EQ(report.lines, (Lines{"Erro de comunicação!!"}));
    EXPECT_EQ(sim().Requests().size(), 1u);
}

// Reading a tag back on its own sends the read-back alone (instruction 2,
// 12 bits) and never writes: what the tag holds is what settles a lost write.
TEST_F(SerialWrite, ReadingBackAloneSaysWhatTheTagHoldsAndWritesNothing)
{
    const struct {
        const char* name;
        std::array<uint8_t, 4> held;
        bool answers;
        Fault fault;
        SerialReadOutcome outcome;
        Lines lines;
        int32_t heldSerial;
    } cases[] = {
        {"holds it", {0x00, 0x07, 0xFE, 0xE1}, true, Fault::None, SerialReadOutcome::Holds,
         {"TAG lido!!", "00.07.FE.E1 - 524001"}, 524001},
        {"holds another", {0x80, 0x00, 0x00, 0x01}, true, Fault::None, SerialReadOutcome::HoldsOther,
         {"TAG lido!!", "80.00.00.01 - -2147483647"}, -2147483647},
        {"tag silent", {0x00, 0x07, 0xFE, 0xE1}, false, Fault::None, SerialReadOutcome::TagRefused,
         {"Erro na comunicação com o tag!!"}, 0},
        {"reader silent", {0x00, 0x07, 0xFE, 0xE1}, true, Fault::Silence, SerialReadOutcome::NoAnswer,
         {"Erro de comunicação!!"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vr52sim::ActiveTagState tag;
        tag.factoryId = c.held;
        tag.answerErro = !c.answers;
        sim().setActiveTag(tag);
        sim().SetFault(c.fault);
        sim().ClearLog();
        const SerialReadReport read = ReadSerialNumberBack(524001);
        sim().SetFault(Fault::None);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.heldSerial, c.heldSerial);
        const auto requests = sim().Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requestData(requests[0]), (Bytes{0x0C, 0x02, 0x70}));
        EXPECT_EQ(sim().activeTag().factoryId, c.held);
    }
}
