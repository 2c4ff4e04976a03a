// The capture summary fed by real reads from the simulated reader sending
// three tags at their own rates over a pseudo-terminal paced like the line.
#include <chrono>
#include <string>

#include "link/serial_link.h"
#include "capture/capture_summary.h"
#include "reader/captured_tag.h"
#include "sim_fixture.h"

using namespace vr52lq;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {
struct Sent {
    const char* tag;
    int intervalMs;
    int count; // 0: until stopped
};
// 40 + 20 + 10 frames a second: 84 % of what 19200 bit/s carries in protocol 1.
const Sent kSent[] = {{"0000000001", 25, 0}, {"0000000002", 50, 0}, {"00000000C3", 100, 15}};

const TagReads* rowOf(const std::vector<TagReads>& rows, const std::string& tag)
{
    for (const auto& row : rows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}
} // namespace

class CaptureSummarySim : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        sim().SetPaced(true, 19200);
        ASSERT_TRUE(OpenCom1());
    }

    // Reads as the capture does until `until`, handing every read to the summary.
    void captureUntil(Clock::time_point until)
    {
        while (Clock::now() < until)
            readOnce();
    }

    void readOnce()
    {
        CaptureRead read;
        uint8_t err = 0;
        if (ReadCapturedTag(1, read, err))
            summary.AddFrame(std::get<CapturedFrame>(read), CaptureTime::Now());
        else
            summary.AddMiss(std::get<CaptureMiss>(read));
    }

    CaptureSummary summary;
};

TEST_F(CaptureSummarySim, ThreeTagsAtTheirOwnRatesEachCountedAndRatedApart)
{
    std::vector<vr52sim::MasterTag> tags;
    for (const Sent& s : kSent)
        tags.push_back({s.tag, milliseconds(s.intervalMs), s.count});
    summary.Start(CaptureTime::Now());
    sim().StartMaster(1, tags);
    const auto start = Clock::now();
    captureUntil(start + std::chrono::seconds(3));
    sim().InjectNext(vr52sim::Fault::NoiseBeforeFrame);
    captureUntil(start + std::chrono::seconds(6));

    // Rates while the reader still sends: over the capture's six seconds.
    const auto during = summary.Rows(CaptureTime::Now());
    for (const Sent& s : kSent) {
        if (s.count > 0)
            continue;
        const TagReads* row = rowOf(during, s.tag);
        ASSERT_NE(row, nullptr) << s.tag;
        EXPECT_NEAR(row->perSecond, 1000.0 / s.intervalMs, 0.1 * 1000.0 / s.intervalMs) << s.tag;
    }
    // The tag that stopped after a second and a half has aged since, and its
    // last read stays where it was.
    const TagReads* gone = rowOf(during, "00000000C3");
    ASSERT_NE(gone, nullptr);
    EXPECT_GT(gone->secondsAgo, 3.0);
    EXPECT_EQ(gone->reads, 15u);
    captureUntil(Clock::now() + milliseconds(300));
    const auto after = summary.Rows(CaptureTime::Now());
    const TagReads* later = rowOf(after, "00000000C3");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->lastSeen, gone->lastSeen);
    EXPECT_GE(later->secondsAgo, gone->secondsAgo + 0.29);

    // Every frame the reader sent is a read of its tag; the noise is counted
    // apart and makes no tag.
    sim().StopMaster();
    ASSERT_TRUE(sim().WaitUntilSent(std::chrono::seconds(5)));
    while (InputQueueCount() > 0)
        readOnce();
    const auto rows = summary.Rows(CaptureTime::Now());
    EXPECT_EQ(rows.size(), 3u);
    for (const Sent& s : kSent) {
        const TagReads* row = rowOf(rows, s.tag);
        ASSERT_NE(row, nullptr) << s.tag;
        const double sent = sim().framesOf(s.tag);
        EXPECT_NEAR(static_cast<double>(row->reads), sent, 0.05 * sent) << s.tag;
    }
    EXPECT_EQ(summary.Bad().noiseBytes, 3u);
    EXPECT_EQ(summary.Bad().cutFrames, 0u);
    EXPECT_EQ(summary.Bad().unreadableTags, 0u);
}
