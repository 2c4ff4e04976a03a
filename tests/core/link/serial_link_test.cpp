/*
 * Runs the serial link against a simulated reader on a real device path and checks what callers
 * rely on: reads that end within their time limits, a port held by one opener at a time, and
 * handles given up on close or failure. Opening goes from a COM number through the port name
 * lookup to the platform layer. The open port, the command block, the trace sink and the wait
 * function are shared by the whole process, so tests that replace a mapping, sink or wait put it
 * back themselves.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "link/serial_link_wait.h"
#include "link/trace.h"
#include "os/serial_platform.h"
#include "sim_fixture.h"

using namespace vr52lq;
using Clock = std::chrono::steady_clock;

class SerialLink : public SimFixture {};

TEST_F(SerialLink, ReadOnASilentLineEndsAtItsTotalLimit)
{
    ASSERT_TRUE(OpenCom1());
    const struct {
        int32_t count;
        // Both limits fit 200 ms plus 250 ms for each byte asked for: 200 + 250 = 450 and 200 + 4
        // * 250 = 1200.
        long expectedMs;
    } cases[] = {{1, 450}, {4, 1200}};
    for (const auto& c : cases) {
        uint8_t buffer[8];
        // Starts at -1 so that the 0 checked below must have been written by ReadPort.
        int32_t got = -1;
        const auto start = Clock::now();
        EXPECT_FALSE(ReadPort(c.count, buffer, got));
        const long ms = ElapsedMs(start);
        EXPECT_EQ(got, 0);
        // The 5 ms forgive rounding of the clock. The wider margin above the limit is for a busy
        // machine.
        EXPECT_GE(ms, c.expectedMs - 5) << c.count;
        EXPECT_LE(ms, c.expectedMs + 300) << c.count;
    }
}

TEST_F(SerialLink, ReadEndsEarlyOnAPauseInsideABlock)
{
    ASSERT_TRUE(OpenCom1());
    CommandBlock[0] = 0;
    CommandBlock[1] = 'H';
    // The fault applies to the next reply, so it must be set before the request goes out.
    sim().InjectNext(vr52sim::Fault::PauseInside);
    ASSERT_TRUE(SendRequest(byERR));
    const auto start = Clock::now();
    EXPECT_FALSE(ReceiveReply(byERR));
    EXPECT_EQ(byERR, kErrBody);
    // The body read gives up 200 ms after the last byte, far short of its total limit.
    EXPECT_LT(ElapsedMs(start), 1000);
}

TEST_F(SerialLink, OpenIsExclusive)
{
    ASSERT_TRUE(OpenCom1());
    std::string error;
    // Goes to the platform layer directly. OpenCom1 would close the port first and so could not
    // show the refusal.
    const auto second = platform::OpenDevice(sim().DevicePath(), 19200, error);
    EXPECT_EQ(second, platform::kInvalidHandle);
    EXPECT_NE(error.find(sim().DevicePath()), std::string::npos) << error;
    ClosePortIfOpen();
    EXPECT_TRUE(OpenCom1()) << LastPortError();
}

TEST_F(SerialLink, ReopeningClosesFirstAndAFailedOpenLeavesNothingOpen)
{
    ASSERT_TRUE(OpenCom1());
    // The device is exclusive, so this open would be refused if the first handle were still held.
    ASSERT_TRUE(OpenCom1()) << "reopening the same port must close it first";
    EXPECT_TRUE(PortOpen);

    SetPortDevice(3, "/dev/vr52lq-no-such-device");
    EXPECT_FALSE(OpenPortByNumber(3));
    EXPECT_FALSE(PortOpen);
    // The failed open leaves both marks of a closed port, the flag and the handle, in agreement.
    EXPECT_EQ(PortHandle, -1);
    EXPECT_NE(LastPortError().find("/dev/vr52lq-no-such-device"), std::string::npos);
    SetPortDevice(3, "");

    // COM1 was closed by the attempt, so it can be opened again at once.
    EXPECT_TRUE(OpenCom1());
    ClosePortIfOpen();
    // A second close must do nothing, since callers may close without knowing the state.
    ClosePortIfOpen();
    EXPECT_FALSE(PortOpen);
}

TEST_F(SerialLink, ComNamesResolveThroughMappingEnvironmentOrTtyS)
{
    // Clears both stronger sources first, so the ttyS default can show. It counts from zero: COM5
    // is ttyS4.
    SetPortDevice(5, "");
    ::unsetenv("VR52LQ_COM5");
    EXPECT_EQ(DevicePathForName("COM5"), "/dev/ttyS4");
    ::setenv("VR52LQ_COM5", "/dev/ttyUSB0", 1);
    EXPECT_EQ(DevicePathForName("COM5"), "/dev/ttyUSB0");
    SetPortDevice(5, "/dev/pts/99");
    EXPECT_EQ(DevicePathForName("COM5"), "/dev/pts/99");
    SetPortDevice(5, "");
    ::unsetenv("VR52LQ_COM5");
    // A name that is not of the COM form is taken as a path and returned as it stands.
    EXPECT_EQ(DevicePathForName("/dev/ttyACM0"), "/dev/ttyACM0");
}

TEST_F(SerialLink, AFileThatIsNotASerialPortIsRefused)
{
    char path[] = "/tmp/vr52lq-notatty-XXXXXX";
    const int fd = ::mkstemp(path);
    // The file exists and can be opened, so the refusal below comes from what it is, not from its
    // absence.
    ASSERT_GE(fd, 0);
    ::close(fd);
    SetPortDevice(2, path);
    EXPECT_FALSE(OpenPortByNumber(2));
    EXPECT_FALSE(LastPortError().empty());
    SetPortDevice(2, "");
    ::unlink(path);
}

TEST_F(SerialLink, ADeviceThatGoesAwayEndsTheReadAtOnce)
{
    ASSERT_TRUE(OpenCom1());
    // Destroys the simulator, so sim() must not be used in the rest of this test.
    sim_.reset(); // the other side of the line closes
    uint8_t buffer[4];
    int32_t got = -1;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadPort(4, buffer, got));
    // Four bytes on a silent line would take 1200 ms. Ending under 300 shows that the loss itself
    // ended the read.
    EXPECT_LT(ElapsedMs(start), 300);
    EXPECT_NE(LastPortError().find("desconectado"), std::string::npos) << LastPortError();
}

TEST_F(SerialLink, WaitInputQueueHoldsBytesForTheNextRead)
{
    ASSERT_TRUE(OpenCom1());
    sim().SendRaw({0x41, 0x42, 0x43});
    // Waiting only counts the bytes. They stay queued, as the next count and the read show.
    EXPECT_EQ(WaitInputQueue(3, 2000), 3);
    EXPECT_EQ(InputQueueCount(), 3);
    uint8_t buffer[3];
    int32_t got = 0;
    EXPECT_TRUE(ReadPort(3, buffer, got));
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{0x41, 0x42, 0x43}));

    sim().SendRaw({0x44});
    // The byte must have arrived before the purge, or it could come in afterwards and spoil the
    // count of 0.
    EXPECT_EQ(WaitInputQueue(1, 2000), 1);
    PurgeInput();
    EXPECT_EQ(InputQueueCount(), 0);
}

TEST_F(SerialLink, TraceReportsOpenWritesReadsAndClose)
{
    std::vector<TraceKind> kinds;
    SetTraceSink([&](const TraceEvent& e) { kinds.push_back(e.kind); });
    ASSERT_TRUE(OpenCom1());
    const uint8_t byte = 0x55;
    int32_t n = 0;
    EXPECT_TRUE(WritePort(&byte, 1, n));
    ClosePortIfOpen();
    SetTraceSink(nullptr);
    // Stops the test here if events are missing, because front() and [1] on a shorter vector would
    // be undefined.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), TraceKind::Open);
    EXPECT_EQ(kinds[1], TraceKind::Write);
    EXPECT_EQ(kinds.back(), TraceKind::Close);
}

// A window's wait runs its event loop for a slice and may come back before
// the line is ready: the link asks the device again and keeps its own limits.
TEST_F(SerialLink, AWaitThatEndsEarlyKeepsRepliesAndLimits)
{
    int slices = 0;
    // Sleeps 15 ms at most and reports nothing about the line, so the link has to check the device
    // after each return.
    SetLinkWait([&](int, bool, int timeoutMs) {
        ++slices;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 15)));
    });
    ASSERT_TRUE(OpenCom1());
    for (int i = 0; i < 3; ++i) {
        CommandBlock[0] = 0;
        CommandBlock[1] = 'H';
        EXPECT_TRUE(SendRequest(byERR) && ReceiveReply(byERR)) << int(byERR);
    }
    uint8_t buffer[4];
    int32_t got = -1;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadPort(4, buffer, got));
    const long ms = ElapsedMs(start);
    // The wait holds a reference to the local slices, so it has to be taken out before the test
    // returns.
    SetLinkWait({});
    EXPECT_EQ(got, 0);
    EXPECT_GE(ms, 1200 - 5);
    EXPECT_LE(ms, 1200 + 300);
    // 1200 / 15 is 80 full slices. Half of that, 40, leaves room for sleeps that overrun.
    EXPECT_GT(slices, 1200 / 15 / 2); // the wait really came back in slices
}
