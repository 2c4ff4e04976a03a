#include <chrono>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "link/tick_count.h"
#include "reader/captured_tag.h"
#include "sim_fixture.h"

using namespace vr52lq;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {
Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kStx{0x02};
const Bytes kTail0{0x0D, 0x0A, 0x03};
} // namespace

class CapturedTag : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
    }

    struct Result {
        bool ok;
        uint8_t err;
        std::string frame, tag;
        int32_t value;
    };

    Result read(uint8_t protocol)
    {
        Result r{false, 0xFF, "stale", "stale", 99};
        r.ok = ReadCapturedTag(protocol, r.frame, r.tag, r.value, r.err);
        return r;
    }

    static void expectFailed(const Result& r, uint8_t err)
    {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, err);
        EXPECT_TRUE(r.frame.empty());
        EXPECT_TRUE(r.tag.empty());
        EXPECT_EQ(r.value, 0);
    }
};

TEST_F(CapturedTag, SilentLineOrClosedPortGivesCode10)
{
    const auto start = Clock::now();
    expectFailed(read(0), kErrNoFrame);
    EXPECT_GE(ElapsedMs(start), 350);
    EXPECT_LE(ElapsedMs(start), 2000);

    ClosePortIfOpen();
    expectFailed(read(1), kErrNoFrame);
}

TEST_F(CapturedTag, ReadsTheFrameOfEachProtocol)
{
    for (uint8_t protocol : {0, 1, 2}) {
        sim().StartMaster(protocol, "FF80000001", 50, 1);
        const Result r = read(protocol);
        ASSERT_TRUE(r.ok) << int(protocol) << " err " << int(r.err);
        EXPECT_EQ(r.err, 0);
        EXPECT_EQ(r.tag, "FF80000001");
        EXPECT_EQ(r.value, -2147483647);
        ASSERT_EQ(r.frame.size(), protocol == 0 ? 14u : 23u);
        EXPECT_EQ(r.frame[0], '\x02');
        EXPECT_EQ(r.frame.substr(protocol == 0 ? 1 : 6, 10), r.tag);
        EXPECT_EQ(InputQueueCount(), 0);
    }
}

TEST_F(CapturedTag, TakesTheFrameAsItCame)
{
    const Bytes frame = kStx + text("0012345678") + kTail0;
    sim().SendRaw(frame);
    Result r = read(0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.frame, std::string(frame.begin(), frame.end()));
    EXPECT_EQ(r.tag, "0012345678");
    EXPECT_EQ(r.value, 305419896);

    sim().SendRaw(kStx + text("00000000ab") + kTail0);
    r = read(0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tag, "00000000ab");
    EXPECT_EQ(r.value, 0); // lower case is no hexadecimal digit
}

TEST_F(CapturedTag, NoiseIsDroppedOneByteACall)
{
    sim().SendRaw(text("A\x01Z") + kStx + text("0000000042") + kTail0);
    for (int i = 0; i < 3; ++i) {
        expectFailed(read(0), kErrBadFrame);
        EXPECT_EQ(LastCaptureMiss(), CaptureMiss::Noise);
    }
    const Result r = read(0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value, 0x42);
    expectFailed(read(0), kErrNoFrame);
    EXPECT_EQ(LastCaptureMiss(), CaptureMiss::Silence);
}

TEST_F(CapturedTag, ProtocolOneFrameReadAsProtocolZero)
{
    // STX, five header bytes, ten tag characters, seven tail bytes.
    const Bytes frame = kStx + text("VR52L") + text("FF80000001") + text("5A3C") + kTail0;
    ASSERT_EQ(frame.size(), 23u);
    sim().SendRaw(frame);
    const Result r = read(0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tag, "VR52LFF800"); // frame bytes 1 to 10
    EXPECT_EQ(r.frame, std::string(frame.begin(), frame.begin() + 14));
    EXPECT_EQ(InputQueueCount(), 9);
    const CapturedFrameParts parts = SplitCapturedFrame(0, r.frame);
    EXPECT_EQ(parts.head, "");
    EXPECT_EQ(parts.tag, "VR52LFF800");
    EXPECT_EQ(parts.tail, "000");
    for (int i = 0; i < 9; ++i)
        expectFailed(read(0), kErrBadFrame);
    expectFailed(read(0), kErrNoFrame);
}

TEST_F(CapturedTag, LateTailFailsAfterFiveSecondsAcrossATickWrapAndStaysQueued)
{
    // The tick counter wraps two seconds into the wait.
    const uint32_t raw = GetTickCount();
    SetTickOffsetForTesting(0u - raw - 2000u);

    sim().SendRaw(kStx + text("00123"));
    const auto start = Clock::now();
    expectFailed(read(0), kErrBadFrame);
    EXPECT_EQ(LastCaptureMiss(), CaptureMiss::Cut);
    EXPECT_GE(ElapsedMs(start), 4900);
    EXPECT_LE(ElapsedMs(start), 7000);
    EXPECT_EQ(InputQueueCount(), 5);

    // The bytes that came are the next calls' candidates for STX.
    expectFailed(read(0), kErrBadFrame);
    EXPECT_EQ(InputQueueCount(), 4);
}
