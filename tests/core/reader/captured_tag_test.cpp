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

    // Reads the value and shows it as the frame's texts; what came instead
    // of a frame is kept in lastMiss.
    Result read(uint8_t protocol)
    {
        Result r{false, 0xFF, "", "", 0};
        CaptureRead value = CaptureMiss::Noise;
        r.ok = ReadCapturedTag(protocol, value, r.err);
        if (const auto* frame = std::get_if<CapturedFrame>(&value)) {
            r.frame = frame->bytes;
            r.tag = frame->Tag();
            r.value = frame->value;
        } else {
            lastMiss = std::get<CaptureMiss>(value);
        }
        return r;
    }

    CaptureMiss lastMiss = CaptureMiss::Noise;

    // The same read as texts, which a failure empties.
    Result readTexts(uint8_t protocol)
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
    expectFailed(readTexts(0), kErrNoFrame);
    EXPECT_GE(ElapsedMs(start), 350);
    EXPECT_LE(ElapsedMs(start), 2000);

    ClosePortIfOpen();
    expectFailed(readTexts(1), kErrNoFrame);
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
    Result r = readTexts(0);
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
        EXPECT_EQ(lastMiss, CaptureMiss::Noise);
    }
    const Result r = read(0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value, 0x42);
    expectFailed(read(0), kErrNoFrame);
    EXPECT_EQ(lastMiss, CaptureMiss::Silence);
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
    const CapturedFrame parts = CutCapturedFrame(0, r.frame);
    EXPECT_EQ(parts.Head(), "");
    EXPECT_EQ(parts.Tag(), "VR52LFF800");
    EXPECT_EQ(parts.Tail(), "000");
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
    EXPECT_EQ(lastMiss, CaptureMiss::Cut);
    EXPECT_GE(ElapsedMs(start), 4900);
    EXPECT_LE(ElapsedMs(start), 7000);
    EXPECT_EQ(InputQueueCount(), 5);

    // The bytes that came are the next calls' candidates for STX.
    expectFailed(read(0), kErrBadFrame);
    EXPECT_EQ(InputQueueCount(), 4);
}

TEST_F(CapturedTag, AReplyWhereAFrameIsAwaitedIsDroppedWholeAndTheNextFrameIsRead)
{
    // STX AA RS 02 FS "OK" ETX sum EOT: the reply to a confirmation, come
    // twice or late, then the next tag's frame.
    const Bytes reply{0x02, 0xAA, 0x1E, 0x02, 0x1C, 'O', 'K', 0x03, 0x85, 0x04};
    const Bytes frame = kStx + text("VR52L") + text("0000000042") + text("5A3C") + kTail0;
    sim().SendRaw(reply + frame);
    ASSERT_TRUE(sim().WaitUntilSent(std::chrono::seconds(5)));
    const auto start = Clock::now();
    expectFailed(read(2), kErrBadFrame);
    EXPECT_EQ(lastMiss, CaptureMiss::Reply);
    EXPECT_LE(ElapsedMs(start), 1000);
    EXPECT_EQ(InputQueueCount(), 23);
    const Result r = read(2);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tag, "0000000042");

    // Bytes that only begin like a reply (its checksum wrong) are a frame.
    Bytes notReply = kStx + Bytes{0xAA, 0x1E, 0x02, 0x1C, 'O', 'K', 0x03, 0x86, 0x04};
    notReply = notReply + text("0123456789ABC");
    sim().SendRaw(notReply);
    EXPECT_TRUE(read(2).ok);
}
