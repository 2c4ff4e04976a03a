// The capture session the window and the tool share: the speed and lines of
// each protocol, the frames queued behind the first, the answers of the
// confirming protocol, and input the link had to discard.
#include <chrono>
#include <string>
#include <vector>

#include "link/serial_link.h"
#include "link/trace.h"
#include "capture/capture_session.h"
#include "sim_fixture.h"

using namespace vr52lq;
using namespace std::chrono_literals;

namespace {
// A protocol 0 frame as the reader sends it: STX, ten tag characters, CR LF ETX.
std::vector<uint8_t> standardFrame(const std::string& tag)
{
    // The frame is 14 bytes long: 1 + 10 + 3. The byte count at the end of the flood test relies
    // on this.
    std::vector<uint8_t> frame{0x02};
    frame.insert(frame.end(), tag.begin(), tag.end());
    frame.insert(frame.end(), {0x0D, 0x0A, 0x03});
    return frame;
}
} // namespace

// Collects the lines a session hands over in lines_, which keeps growing over several reads and
// sessions within one test.
class CaptureSessionTest : public SimFixture {
protected:
    // Returns the number of frames taken. A limit of 0 means no limit. The error code is dropped,
    // so the tests judge by the count and the lines.
    int read(const CaptureSession& session, CaptureAnswer answer, int limit)
    {
        uint8_t err = 0;
        return session.ReadFrames(answer, limit, [this](const std::string& line) { lines_.push_back(line); }, err);
    }

    std::vector<std::string> lines_;
};

TEST_F(CaptureSessionTest, EachProtocolItsSpeedAndItsLinesAndTheTraceHearsIt)
{
    const struct {
        uint8_t protocol;
        int32_t baud;
        const char* speedLine;
    } cases[] = {{0, 9600, "Velocidade da comunicação: 9600bps"},
                 {1, 19200, "Velocidade da comunicação: 19200bps"},
                 {2, 19200, "Velocidade da comunicação: 19200bps"}};
    for (const auto& c : cases) {
        // No protocol has this number, so a sink that is never called cannot pass for protocol 0.
        int heard = -1;
        SetTraceSink([&heard](const TraceEvent& e) {
            if (e.kind == TraceKind::CaptureProtocol)
                heard = e.protocol;
        });
        const CaptureSession session(c.protocol);
        session.SetBaudRate();
        EXPECT_EQ(BaudRate, c.baud);
        EXPECT_EQ(session.StartLines(), (std::vector<std::string>{c.speedLine, "Capturando TAG..."}));
        EXPECT_EQ(heard, c.protocol);
        // Matters most after protocol 0, which left the global BaudRate at 9600; later exchanges
        // would otherwise run at that speed.
        CaptureSession::RestoreBaudRate();
        EXPECT_EQ(BaudRate, 19200);
        EXPECT_EQ(CaptureSession::EndLine(), "Captura finalizada!");
    }
    // The sink refers to a variable of the loop body that no longer exists here, so it must be
    // gone before anything else is traced.
    SetTraceSink(nullptr);
}

TEST_F(CaptureSessionTest, FramesQueuedBehindTheFirstAreTakenUpToTheLimit)
{
    ASSERT_TRUE(OpenCom1());
    std::vector<uint8_t> frames;
    for (const char* tag : {"0000000001", "0000000002", "0000000003"}) {
        const std::vector<uint8_t> frame = standardFrame(tag);
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    sim().SendRaw(frames);
    // All three frames have to be on their way before the first read, or it could find fewer than
    // its limit of two.
    ASSERT_TRUE(sim().WaitUntilSent(5s));
    const CaptureSession session(0);
    // Stops at two although a third frame is waiting; the unlimited read after it finds that one,
    // so the limit loses nothing.
    EXPECT_EQ(read(session, CaptureAnswer::None, 2), 2);
    EXPECT_EQ(read(session, CaptureAnswer::None, 0), 1);
    ASSERT_EQ(lines_.size(), 3u);
    // Only the end of the line is compared, since what stands before the tag is not fixed by this
    // test.
    EXPECT_TRUE(lines_[0].ends_with(" - TAG: 0000000001 - Decimal: 1")) << lines_[0];
    EXPECT_TRUE(lines_[2].ends_with(" - TAG: 0000000003 - Decimal: 3")) << lines_[2];
}

TEST_F(CaptureSessionTest, OnlyTheConfirmingProtocolAnswersEachFrame)
{
    ASSERT_TRUE(OpenCom1());
    const auto pulses = sim().pulses().size();
    sim().StartMaster(1, "0012345678", 10, 2);
    ASSERT_TRUE(sim().WaitForFramesSent(2, 5s));
    ASSERT_TRUE(sim().WaitUntilSent(5s));
    EXPECT_EQ(read(CaptureSession(1), CaptureAnswer::Relay, 0), 2);
    // A relay answer was asked for, but protocol 1 does not confirm its frames, so the session
    // sends none and the pulse count stays as it was.
    EXPECT_EQ(sim().pulses().size(), pulses);

    const int beeps = sim().beeps();
    sim().StartMaster(2, "0012345678", 10, 2);
    int captured = 0;
    // Nothing waits for the sender this time, so a read may find one frame or none. Up to 20 reads
    // add up to the two expected frames.
    for (int tries = 0; tries < 20 && captured < 2; ++tries)
        captured += read(CaptureSession(2), CaptureAnswer::Beep, 0);
    EXPECT_EQ(captured, 2);
    EXPECT_EQ(sim().beeps() - beeps, 2);
    // One line for each frame: two from protocol 1 and two from protocol 2.
    EXPECT_EQ(lines_.size(), 4u);
}

// A reader that sent more than the link keeps while nobody read: the frames
// kept are shown, then one line counts what was dropped, and no byte is
// unaccounted for.
TEST_F(CaptureSessionTest, InputTheLinkDiscardedIsToldAfterTheFrames)
{
    ASSERT_TRUE(OpenCom1());
    constexpr int kFrames = 400; // 5600 bytes, more than kLinkInputLimit
    std::vector<uint8_t> flood;
    for (int i = 0; i < kFrames; ++i) {
        const std::vector<uint8_t> frame = standardFrame("0012345678");
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    sim().SendRaw(flood);
    ASSERT_TRUE(sim().WaitUntilSent(5s));

    const int captured = read(CaptureSession(0), CaptureAnswer::None, 0);
    EXPECT_GT(captured, 0);
    // Each captured frame gives one line, and the notice about the discarded bytes adds exactly
    // one more.
    ASSERT_EQ(lines_.size(), static_cast<std::size_t>(captured) + 1);
    const std::string& last = lines_.back();
    ASSERT_TRUE(last.starts_with("Atenção: ")) << last;
    // The number follows the prefix directly and stoull stops at the first character that is not a
    // digit. The whole line is then rebuilt from that number and compared.
    const uint64_t discarded = std::stoull(last.substr(std::string("Atenção: ").size()));
    EXPECT_EQ(last, DiscardedInputText(discarded));
    EXPECT_GT(discarded, 0u);
    // Each of the 5600 bytes sent must be in a captured frame, discarded, or still queued in the
    // link. With 200 frames captured, for example, those account for 2800 bytes and the other two
    // amounts must add up to 2800.
    EXPECT_EQ(static_cast<uint64_t>(captured) * 14 + discarded + static_cast<uint64_t>(InputQueueCount()),
              static_cast<uint64_t>(kFrames) * 14);
}
