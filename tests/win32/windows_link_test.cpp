// The serial link and the frame exchange over a real COM port of the Windows
// build. The runner starts the simulated reader behind the port once per
// suite, with the fault the suite is named after (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "exchange/frame_exchange.h"
#include "exchange/protocol_state.h"
#include "files/late_reply_mark.h"
#include "link/port_state.h"
#include "link/serial_link.h"
#include "link/serial_link_wait.h"
#include "os/serial_platform.h"
#include "wine_check.h"

using namespace vr52lq;
using Clock = std::chrono::steady_clock;

namespace {

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The beep request 'H': its reply is the 4-byte header and 6 more bytes.
bool sendBeep(uint8_t& err)
{
    CommandBlock[0] = 0;
    CommandBlock[1] = 'H';
    return SendRequest(err);
}

class Link : public ::testing::Test {
protected:
    void SetUp() override
    {
        BaudRate = 19200;
        HeadAddress = 0xAA;
        MasterLink = false;
        ASSERT_TRUE(OpenPortByNumber(TestPort())) << LastPortError();
    }
    // The next test starts on a line this one left no late reply expected on.
    void TearDown() override
    {
        RemoveLateReplyMark(OpenDevicePath());
        ResetProtocolState();
    }

    static bool beep(uint8_t& err) { return sendBeep(err) && ReceiveReply(err); }
};

// The window's wait on Windows: the port is no handle its event loop can
// watch, so it runs the loop for a slice at a time and the link asks the port
// in between. Here a slice is a plain pause of at most 15 ms.
class SlicedWait : public Link {
protected:
    void SetUp() override
    {
        SetLinkWait([this](int, bool, int timeoutMs) {
            ++slices;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 15)));
        });
        Link::SetUp();
    }
    void TearDown() override
    {
        Link::TearDown();
        SetLinkWait({});
    }
    int slices = 0;
};

using Healthy = Link;
using SlicedHealthy = SlicedWait;
using SlicedSilence = SlicedWait;
using Silence = Link;
using BadChecksum = Link;
using CutShort = Link;
using PauseInside = Link;

TEST_F(Healthy, ExchangeGivesTheReaderOk)
{
    for (int i = 0; i < 3; ++i) {
        uint8_t err = 0xFF;
        EXPECT_TRUE(beep(err)) << int(err);
        EXPECT_EQ(err, kErrNone);
        EXPECT_EQ(ReplyBuffer[0], STX);
        EXPECT_EQ(ReplyLength, 2);
    }
}

// Exact counts: the read stops at its count, leaves the rest queued, and a
// read on a silent line ends at 250*N+200 ms with nothing.
TEST_F(Healthy, ReadsTakeExactCountsAndEndAtTheirLimit)
{
    uint8_t err = 0;
    ASSERT_TRUE(sendBeep(err));
    EXPECT_EQ(WaitInputQueue(10, 3000), 10);
    EXPECT_EQ(InputQueueCount(), 10);
    uint8_t buffer[16] = {};
    int32_t got = -1;
    EXPECT_TRUE(ReadPort(4, buffer, got));
    EXPECT_EQ(got, 4);
    EXPECT_EQ(buffer[0], STX);
    EXPECT_EQ(InputQueueCount(), 6);
    EXPECT_TRUE(ReadPort(6, buffer, got));
    EXPECT_EQ(buffer[5], EOT);

    for (const int count : {1, 4}) {
        const auto start = Clock::now();
        EXPECT_FALSE(ReadPort(count, buffer, got));
        EXPECT_EQ(got, 0);
        const long ms = msSince(start);
        EXPECT_GE(ms, 250 * count + 200 - 20) << count;
        EXPECT_LE(ms, 250 * count + 200 + 1500) << count;
    }
}

TEST_F(Healthy, ReopeningEmptiesTheQueues)
{
    uint8_t err = 0;
    ASSERT_TRUE(sendBeep(err));
    ASSERT_EQ(WaitInputQueue(10, 3000), 10);
    ASSERT_TRUE(OpenPortByNumber(TestPort())) << LastPortError();
    EXPECT_EQ(InputQueueCount(), 0);
}

TEST_F(Healthy, AMissingPortIsNamedInPlainWords)
{
    ClosePortIfOpen();
    EXPECT_FALSE(OpenPortByNumber(99));
    EXPECT_FALSE(PortOpen);
    EXPECT_NE(LastPortError().find("COM99"), std::string::npos) << LastPortError();
    EXPECT_NE(LastPortError().find("não existe"), std::string::npos) << LastPortError();
}

// The window's state line asks the system for the COM name, without opening
// the port.
TEST_F(Healthy, ThePortsStateIsAskedOfItsComName)
{
    const std::string port = "COM" + std::to_string(TestPort());
    EXPECT_EQ(PortStateLine(PortStateOf(TestPort())), "COM " + std::to_string(TestPort()) + " (" + port + "): conectado");
    ClosePortIfOpen();
    EXPECT_EQ(PortStateOf(TestPort()).presence, PortPresence::Available);
    EXPECT_FALSE(OpenPortByNumber(99));
    EXPECT_EQ(LastOpenFailure().fault, platform::OpenFault::Missing);
    EXPECT_EQ(PortStateLine(PortStateOf(99)), "COM 99 (COM99): desconectado: aguardando o dispositivo");
}

TEST_F(Healthy, AnUnsupportedSpeedIsRefusedAtOpen)
{
    ClosePortIfOpen();
    BaudRate = 12345;
    EXPECT_FALSE(OpenPortByNumber(TestPort()));
    BaudRate = 19200;
    const std::string port = "COM" + std::to_string(TestPort());
    EXPECT_NE(LastPortError().find("12345 bps não suportada em " + port + " "), std::string::npos) << LastPortError();
    ASSERT_TRUE(OpenPortByNumber(TestPort())) << LastPortError();
    uint8_t err = 0;
    EXPECT_TRUE(beep(err)) << int(err);
}

TEST_F(Healthy, OpenIsExclusive)
{
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine does not enforce the exclusive open of a port";
    std::string error;
    const auto second = platform::OpenDevice(platform::DefaultDevicePath(TestPort()), 19200, error);
    EXPECT_EQ(second, platform::kInvalidHandle);
    EXPECT_NE(error.find("em uso"), std::string::npos) << error;
    platform::CloseDevice(second);
}

// On Windows a pulled USB adapter fails ClearCommError and the read under way;
// the wait must end at once instead of running to its limit.
TEST_F(Healthy, AVanishedDeviceEndsTheWaitAtOnce)
{
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine does not report a device that went away (a pending read only times out)";
    if (std::getenv("VR52LQ_TEST_UNPLUG") == nullptr)
        GTEST_SKIP() << "set VR52LQ_TEST_UNPLUG and pull the adapter within 20 s";
    const auto start = Clock::now();
    WaitInputQueue(1, 60000);
    EXPECT_LT(msSince(start), 30000);
    EXPECT_NE(LastPortError().find("deixou de responder"), std::string::npos) << LastPortError();
}

// A reader that never answers: the header is asked for again until about
// five seconds have passed.
void expectNoReplyAfterFiveSeconds(bool (*exchange)(uint8_t&))
{
    uint8_t err = 0xFF;
    const auto start = Clock::now();
    EXPECT_FALSE(exchange(err));
    const long ms = msSince(start);
    EXPECT_EQ(err, kErrNoReply);
    EXPECT_GE(ms, 5000);
    EXPECT_LE(ms, 7500);
}

TEST_F(Silence, NoReplyGivesCode7AfterFiveSecondsOfRetries)
{
    expectNoReplyAfterFiveSeconds(beep);
}

TEST_F(SlicedHealthy, RepliesAndLimitsHoldWithAWaitThatEndsEarly)
{
    for (int i = 0; i < 3; ++i) {
        uint8_t err = 0xFF;
        EXPECT_TRUE(beep(err)) << int(err);
    }
    uint8_t buffer[4] = {};
    int32_t got = -1;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadPort(4, buffer, got));
    const long ms = msSince(start);
    EXPECT_EQ(got, 0);
    EXPECT_GE(ms, 1200 - 20);
    EXPECT_LE(ms, 1200 + 1500);
}

TEST_F(SlicedSilence, NoReplyStillGivesCode7AfterFiveSeconds)
{
    expectNoReplyAfterFiveSeconds(beep);
    EXPECT_GT(slices, 5000 / 15 / 2); // the wait really came back in slices
}

void expectQuickFailure(uint8_t code, long limitMs = 3000)
{
    uint8_t err = 0xFF;
    const auto start = Clock::now();
    EXPECT_FALSE(sendBeep(err) && ReceiveReply(err));
    EXPECT_EQ(err, code);
    // Only a missing header is retried; a cut body waits out its limit once.
    EXPECT_LT(msSince(start), limitMs);
}

TEST_F(BadChecksum, GivesCode8AtOnce)
{
    expectQuickFailure(kErrChecksum);
}

TEST_F(CutShort, GivesCode4AtOnce)
{
    expectQuickFailure(kErrBody);
}

// The body read gives up 200 ms after the last byte, far short of its total limit.
TEST_F(PauseInside, GivesCode4AfterTheGap)
{
    expectQuickFailure(kErrBody, 1000);
}

} // namespace
