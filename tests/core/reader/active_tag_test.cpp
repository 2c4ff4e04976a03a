#include <array>
#include <chrono>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "reader/active_tag.h"
#include "sim_fixture.h"
#include "text/conversion_error.h"

using namespace vr52lq;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;

TEST(ActiveTagPacking, EveryBitCountRule)
{
    const Bytes nine{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    const struct {
        uint8_t bits;
        uint8_t control; // antenna 0, time 0: the instruction
        Bytes data;
        Bytes packed;
    } cases[] = {
        {12, 0, {}, {0x0C, 0x00, 0x50}},
        {12, 2, {}, {0x0C, 0x02, 0x70}},
        {28, 0, {0x0B, 0x70}, {0x1C, 0x00, 0x0B, 0x70, 0x40}},
        {60, 1, {0x97, 0x2B, 0x00, 0x07, 0xFE, 0xE1}, {0x3C, 0x01, 0x97, 0x2B, 0x00, 0x07, 0xFE, 0xE1, 0x20}},
        {84, 3, nine, {0x54, 0x03, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x70}},
        // Below 16 bits: bit count, control, check, whatever the count.
        {0, 0, {}, {0x00, 0x00, 0x50}},
        {15, 0, nine, {0x0F, 0x00, 0x50}},
        // Not 12 + 8n from 16 on: the check takes the place of the last byte
        // taken, after that byte entered it (0x85 ^ 0x11 = 0x94 -> 0xE7 -> 0x90).
        {16, 0, {0x11}, {0x10, 0x00, 0x90}},
        {17, 0, {0x11}, {0x11, 0x00, 0x90}},
        {24, 0, {0x11, 0x22}, {0x18, 0x00, 0x11, 0x90}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackActiveTagRequest(0, 0, c.control, c.bits, c.data), c.packed) << int(c.bits);

    const Bytes thirty(30, 0);
    EXPECT_EQ(PackActiveTagRequest(0, 0, 0, 255, thirty).size(), 32u);
}

TEST(ActiveTagPacking, RefusesABitCountThatNeedsMoreDataThanGiven)
{
    const Bytes nine(9, 0);
    EXPECT_NO_THROW(PackActiveTagRequest(0, 0, 3, 87, nine));
    EXPECT_THROW(PackActiveTagRequest(0, 0, 3, 92, nine), ConversionError);
    EXPECT_THROW(PackActiveTagRequest(0, 0, 3, 28, Bytes{0x0B}), ConversionError);
}

TEST(ActiveTagPacking, ControlByteMasksEachField)
{
    const struct {
        uint8_t antenna, time, instruction, control;
    } cases[] = {{1, 2, 4, 0x54}, {3, 3, 7, 0xDF}, {0, 0, 0, 0x00}, {4, 8, 9, 0x01}, {0xFF, 0xFF, 0xFF, 0xFF}};
    for (const auto& c : cases)
        EXPECT_EQ(ActiveTagControlByte(c.antenna, c.time, c.instruction), c.control);
}

class ActiveTag : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
    }

    vr52sim::ActiveTagState tagWithPages()
    {
        vr52sim::ActiveTagState tag;
        for (std::size_t p = 0; p < tag.pages.size(); ++p)
            for (std::size_t i = 0; i < 8; ++i)
                tag.pages[p][i] = static_cast<uint8_t>(p * 16 + i);
        tag.pages[4] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
        return tag;
    }

    std::array<uint8_t, 301> answer_{};
    Bytes data_ = Bytes(9, 0);
};

TEST_F(ActiveTag, DefaultPacketIsByteExact)
{
    uint8_t err = 0xFF;
    ASSERT_TRUE(CmdActiveTag(0, 0, 0, 12, data_, answer_, err));
    ASSERT_EQ(sim().Requests().size(), 1u);
    EXPECT_EQ(sim().Requests()[0], (Bytes{0x02, 0xAA, 0x1E, 0x57, 0x03, 0x1C, 0x0C, 0x00, 0x50, 0x03, 0x9F, 0x04}));
}

TEST_F(ActiveTag, ReadsAPageIntoEightBytes)
{
    sim().setActiveTag(tagWithPages());
    data_[0] = 4;
    answer_.fill(0xEE);
    uint8_t err = 0xFF;
    ASSERT_TRUE(CmdActiveTag(0, 0, 4, 20, data_, answer_, err));
    EXPECT_EQ(err, 0);
    const std::array<uint8_t, 10> expected{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0, 0};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), answer_.begin()));
}

TEST_F(ActiveTag, WholeMemoryFillsTheAnswerAreaAndNoMore)
{
    sim().setActiveTag(tagWithPages());
    // 16 pages of 8 bytes come back as 256 characters: 128 bytes, exactly
    // the smallest area that instruction 0 accepts.
    std::array<uint8_t, 140> area;
    area.fill(0xEE);
    uint8_t err = 0xFF;
    ASSERT_TRUE(CmdActiveTag(0, 0, 0, 12, data_, std::span(area).first(128), err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ReplyLength, 256);
    EXPECT_EQ(area[0], 0x00);
    EXPECT_EQ(area[8 * 4], 0x01);
    EXPECT_EQ(area[127], 0xF7);
    for (std::size_t i = 128; i < area.size(); ++i)
        EXPECT_EQ(area[i], 0xEE) << i;
}

TEST_F(ActiveTag, TagRefusalIsTrueWithCode20AndAZeroAnswer)
{
    vr52sim::ActiveTagState tag;
    tag.answerErro = true;
    sim().setActiveTag(tag);
    answer_.fill(0xEE);
    uint8_t err = 0;
    EXPECT_TRUE(CmdActiveTag(0, 0, 2, 12, data_, answer_, err));
    EXPECT_EQ(err, kErrTagRefused);
    for (uint8_t b : answer_)
        ASSERT_EQ(b, 0);
}

TEST_F(ActiveTag, ExchangeFailureIsFalseWithItsCodeAndAZeroAnswer)
{
    sim().InjectNext(Fault::WrongHead);
    answer_.fill(0xEE);
    uint8_t err = 0;
    EXPECT_FALSE(CmdActiveTag(0, 0, 2, 12, data_, answer_, err));
    EXPECT_EQ(err, kErrHead);
    for (uint8_t b : answer_)
        ASSERT_EQ(b, 0);
}

TEST_F(ActiveTag, RefusesBeforeSendingWhatCannotBeCarriedOut)
{
    uint8_t err = 0;
    std::array<uint8_t, 127> small{};
    EXPECT_THROW(CmdActiveTag(0, 0, 0, 12, data_, small, err), ConversionError);
    EXPECT_THROW(CmdActiveTag(0, 0, 8, 12, data_, small, err), ConversionError); // 8 is instruction 0 on the air
    EXPECT_THROW(CmdActiveTag(0, 0, 2, 12, data_, std::span(small).first(7), err), ConversionError);
    EXPECT_THROW(CmdActiveTag(0, 0, 3, 92, data_, answer_, err), ConversionError);
    EXPECT_TRUE(sim().ReceivedBytes().empty());
    EXPECT_NO_THROW(CmdActiveTag(0, 0, 2, 12, data_, std::span(small).first(8), err));
}

TEST_F(ActiveTag, AnAnswerThatCameAfterItsExchangeIsNotTakenForTheNext)
{
    // A reply that arrives after its exchange gave up, or a second copy of
    // one, waits on the line; read as the next packet's answer it would keep
    // every later packet a step behind.
    sim().setActiveTag(tagWithPages());
    for (Fault fault : {Fault::DuplicateReply, Fault::LateReply}) {
        data_[0] = 4;
        sim().InjectNext(fault);
        uint8_t err = 0;
        CmdActiveTag(0, 0, 4, 20, data_, answer_, err);
        ASSERT_TRUE(sim().WaitUntilSent(std::chrono::seconds(15))) << int(fault);
        WaitInputQueue(1, 2000); // until the stale answer is on this side of the line
        for (uint8_t page : {5, 6}) {
            data_[0] = page;
            ASSERT_TRUE(CmdActiveTag(0, 0, 4, 20, data_, answer_, err)) << int(fault) << ": byERR " << int(err);
            EXPECT_EQ(answer_[0], page * 16) << "fault " << int(fault) << ", page " << int(page);
        }
    }
}
