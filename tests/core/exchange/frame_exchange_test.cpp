/*
 * Runs SendRequest and ReceiveReply against the simulated reader and checks the bytes on the line,
 * the code each failure gives and how long it takes. A test loads CommandBlock, may arm a fault in
 * the simulator, then runs the exchange; the outcome comes back as the return value and err, with
 * a good reply left in ReplyBuffer and ReplyLength. CommandBlock, HeadAddress and MasterLink are
 * state shared with the code under test, so they must be set before the send.
 */
#include <algorithm>
#include <chrono>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "link/tick_count.h"
#include "sim_fixture.h"

using namespace vr52lq;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

class FrameExchange : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no exchange runs on a
        // port that did not open.
        ASSERT_TRUE(OpenCom1());
    }

    void fill(uint8_t command, Bytes data)
    {
        // The count is one byte, so data may hold 255 bytes at most; 256 would be stored as 0.
        // Command F with {'L', 5} gives the block 2, 'F', 'L', 5.
        CommandBlock[0] = static_cast<uint8_t>(data.size());
        CommandBlock[1] = command;
        std::copy(data.begin(), data.end(), CommandBlock.begin() + 2);
    }

    bool exchange(uint8_t& err)
    {
        // A failed send skips ReceiveReply, so err keeps the code of the send and no time goes
        // into waiting for a reply.
        return SendRequest(err) && ReceiveReply(err);
    }
};

TEST_F(FrameExchange, RequestFramesAreByteExact)
{
    // The byte before the closing 04 is the low byte of the sum of all bytes ahead of it:
    // 02+AA+1E+48+00+1C+03 is 131 hex, sent as 31.
    const struct {
        uint8_t head;
        uint8_t command;
        Bytes data;
        Bytes frame;
    } cases[] = {
        {0xAA, 'H', {}, {0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04}},
        {0xAA, 'F', {'L', 5}, {0x02, 0xAA, 0x1E, 0x46, 0x02, 0x1C, 0x4C, 0x05, 0x03, 0x82, 0x04}},
        {0x80, 'D', {'S'}, {0x02, 0x80, 0x1E, 0x44, 0x01, 0x1C, 0x53, 0x03, 0x57, 0x04}},
    };
    for (const auto& c : cases) {
        // Without this, the earlier cases' requests would still be in the log and both the count
        // of one and index 0 would be wrong.
        sim().ClearLog();
        HeadAddress = c.head;
        fill(c.command, c.data);
        // Starts at a value no case expects, so a 0 afterwards proves that the exchange wrote it.
        uint8_t err = 0xFF;
        EXPECT_TRUE(exchange(err)) << int(err);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(sim().Requests().size(), 1u);
        EXPECT_EQ(sim().Requests()[0], c.frame);
    }
}

TEST_F(FrameExchange, EachReplyFaultEndsWithItsCodeAtOnce)
{
    const struct {
        Fault fault;
        uint8_t code;
    } cases[] = {
        {Fault::WrongHead, kErrHead},
        {Fault::WrongStx, kErrHeader},
        {Fault::WrongRs, kErrHeader},
        {Fault::BadChecksum, kErrChecksum},
        {Fault::CutShort, kErrBody},
    };
    for (const auto& c : cases) {
        fill('H', {});
        sim().InjectNext(c.fault);
        uint8_t err = 0xFF;
        const auto start = Clock::now();
        EXPECT_FALSE(exchange(err));
        EXPECT_EQ(err, c.code) << "fault " << int(c.fault);
        // Only a missing header is retried; a cut body waits out its limit once.
        EXPECT_LT(ElapsedMs(start), 3000) << "fault " << int(c.fault);
    }
}

TEST_F(FrameExchange, SilentLineRetriesTheHeaderForFiveSecondsThenGivesCode7)
{
    sim().SetFault(Fault::Silence);
    fill('H', {});
    uint8_t err = 0xFF;
    const auto start = Clock::now();
    EXPECT_FALSE(exchange(err));
    const long ms = ElapsedMs(start);
    EXPECT_EQ(err, kErrNoReply);
    EXPECT_GE(ms, 5000);
    EXPECT_LE(ms, 7500);
}

TEST_F(FrameExchange, HeaderRetryLimitHoldsAcrossAWrapOfTheTickCounter)
{
    // The unsigned arithmetic wraps on purpose: with the counter at 10000 the offset is
    // 4294955296, and their sum 4294965296 lies 2000 ms below the wrap. The five-second limit thus
    // spans the wrap, where comparing against an absolute end time could stop too early or too
    // late.
    SetTickOffsetForTesting(0u - GetTickCount() - 2000); // wraps two seconds in
    sim().SetFault(Fault::Silence);
    fill('H', {});
    uint8_t err = 0xFF;
    const auto start = Clock::now();
    EXPECT_FALSE(exchange(err));
    EXPECT_EQ(err, kErrNoReply);
    EXPECT_GE(ElapsedMs(start), 5000);
    EXPECT_LE(ElapsedMs(start), 7500);
}

TEST_F(FrameExchange, ReplyOf256DataBytesIsReadWhole)
{
    fill('H', {});
    sim().InjectNext(Fault::Reply256);
    uint8_t err = 0xFF;
    EXPECT_TRUE(exchange(err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ReplyLength, 256);
    // Five header bytes, 256 data bytes and ETX make the 262 bytes that are summed, so the sum
    // itself sits at index 262.
    EXPECT_EQ(FrameChecksum(std::span(ReplyBuffer.data(), 262)), ReplyBuffer[262]);
}

TEST_F(FrameExchange, HandshakeEchoesTheComplementBeforeTheFrame)
{
    MasterLink = true;
    for (uint8_t head : {uint8_t{0xAA}, uint8_t{0x80}}) {
        sim().ClearLog();
        HeadAddress = head;
        fill('H', {});
        uint8_t err = 0xFF;
        EXPECT_TRUE(exchange(err)) << int(err);
        const Bytes sent = sim().ReceivedBytes();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], head);
        // One handshake byte, equal to the head address, and the nine bytes of an H frame without
        // data.
        EXPECT_EQ(sent.size(), 10u);
    }
}

TEST_F(FrameExchange, WrongOrMissingHandshakeEchoSendsNoFrame)
{
    MasterLink = true;
    for (Fault fault : {Fault::WrongHandshakeEcho, Fault::NoHandshakeEcho}) {
        sim().ClearLog();
        sim().InjectNext(fault);
        fill('H', {});
        uint8_t err = 0xFF;
        EXPECT_FALSE(SendRequest(err));
        EXPECT_EQ(err, kErrHandshake);
        // Only the handshake byte went out: the frame is held back until the echo is right.
        EXPECT_EQ(sim().ReceivedBytes(), Bytes{0xAA});
    }
}

TEST_F(FrameExchange, AWriteToAClosedPortFailsWithCode2)
{
    ClosePortIfOpen();
    fill('H', {});
    uint8_t err = 0xFF;
    EXPECT_FALSE(SendRequest(err));
    EXPECT_EQ(err, kErrWrite);
}

TEST_F(FrameExchange, CallsAfterAFailureMidReplyStartClean)
{
    // The rest of the broken reply comes after the call gave up on it; it
    // must not be taken for the header of the next reply.
    fill('H', {});
    sim().InjectNext(Fault::PauseInside);
    uint8_t err = 0;
    EXPECT_FALSE(exchange(err));
    EXPECT_EQ(err, kErrBody);
    // The fault was armed for one exchange only, so a failure here could come only from what that
    // one left behind.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(exchange(err)) << i << ": byERR " << int(err);
    }
}

TEST_F(FrameExchange, AFailedExchangeLeavesTheLineCleanForTheNextConnection)
{
    // The next program to open the port (the tool is called once per
    // operation) must not find the rest of this one's broken reply.
    fill('H', {});
    sim().InjectNext(Fault::PauseInside);
    uint8_t err = 0;
    EXPECT_FALSE(exchange(err));
    ResetTerminalState(); // all this program knew goes with it
    ASSERT_TRUE(OpenCom1());
    fill('H', {});
    EXPECT_TRUE(exchange(err)) << "byERR " << int(err);
}

TEST_F(FrameExchange, AReaderThatKeepsTalkingCannotHoldARequestBack)
{
    sim().StartMaster(1, "0000000042", 5);
    fill('H', {});
    sim().InjectNext(Fault::PauseInside);
    uint8_t err = 0;
    // The failure drains the line for 1 s at most however long it talks.
    const auto start = Clock::now();
    // The result is ignored because the reader's own frames may mix with the broken reply; what
    // counts is the time taken and that the next send works.
    exchange(err);
    EXPECT_TRUE(SendRequest(err));
    EXPECT_LT(ElapsedMs(start), 2500);
    sim().StopMaster();
}
