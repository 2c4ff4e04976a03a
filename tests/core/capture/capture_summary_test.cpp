// The capture summary against a clock of the test's own: counts, rates over
// the last 10 s, ages, the chart's last minute, and what is kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_summary.h"

using namespace vr52lq;
using std::chrono::milliseconds;

namespace {
const auto kSteadyBase = std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
const auto kWallBase = std::chrono::system_clock::from_time_t(1'800'000'000);

CaptureTime at(int64_t ms)
{
    return {kSteadyBase + milliseconds(ms), kWallBase + milliseconds(ms)};
}

std::string frame1(const std::string& tag, const std::string& tail = "1A5F")
{
    return "\x02VR52L" + tag + tail + "\r\n\x03";
}

std::string frame0(const std::string& tag)
{
    return "\x02" + tag + "\r\n\x03";
}

const TagReads* rowOf(const std::vector<TagReads>& rows, const std::string& tag)
{
    for (const auto& row : rows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

// Sends `tag` every `intervalMs` from `fromMs` to before `toMs`.
void feed(CaptureSummary& s, const std::string& tag, int64_t intervalMs, int64_t fromMs, int64_t toMs)
{
    for (int64_t t = fromMs; t < toMs; t += intervalMs)
        s.AddFrame({1, frame1(tag), 7}, at(t));
}
} // namespace

TEST(CaptureSummary, CountsAndRatesEachTagApart)
{
    CaptureSummary s;
    s.Start(at(0));
    const struct {
        const char* tag;
        int64_t intervalMs;
    } tags[] = {{"0000000001", 20}, {"0000000002", 50}, {"00000000AB", 250}};
    // A minute and a half, longer than the chart and the counting ring; in
    // the order of time, as a capture brings them.
    for (int64_t ms = 0; ms < 90'000; ms += 10)
        for (const auto& t : tags)
            if (ms % t.intervalMs == 0)
                s.AddFrame({1, frame1(t.tag), 7}, at(ms));

    const auto rows = s.Rows(at(90'000));
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& t : tags) {
        const TagReads* row = rowOf(rows, t.tag);
        ASSERT_NE(row, nullptr) << t.tag;
        EXPECT_EQ(row->reads, static_cast<uint64_t>(90'000 / t.intervalMs)) << t.tag;
        EXPECT_NEAR(row->perSecond, 1000.0 / t.intervalMs, 0.01) << t.tag;
        EXPECT_EQ(row->firstSeen, at(0).wall) << t.tag;
        EXPECT_EQ(row->lastSeen, at(90'000 - t.intervalMs).wall) << t.tag;
        EXPECT_EQ(row->value, 7);
        EXPECT_EQ(row->head, "VR52L");
        EXPECT_EQ(row->tail, "1A5F...");
    }
    EXPECT_EQ(s.Reads(), 4500u + 1800u + 360u);
    EXPECT_NEAR(s.ReadsPerSecond(at(90'000)), 50 + 20 + 4, 0.01);
    // First seen is the order of the rows.
    EXPECT_EQ(rows[0].tag, "0000000001");
    EXPECT_EQ(rows[2].tag, "00000000AB");
}

TEST(CaptureSummary, RateStaysSteadyBetweenWholeSecondsAndIsFairEarlyOn)
{
    for (int64_t now : {12'000, 12'250, 12'500, 12'999, 29'999}) {
        CaptureSummary s;
        s.Start(at(0));
        feed(s, "0000000001", 100, 0, now + 1);
        EXPECT_NEAR(s.Rows(at(now))[0].perSecond, 10.0, 0.11) << now;
    }

    // Two and a half seconds in, the rate is over those seconds, not over ten.
    CaptureSummary young;
    young.Start(at(0));
    feed(young, "0000000001", 100, 0, 2'500);
    EXPECT_NEAR(young.Rows(at(2'500))[0].perSecond, 10.0, 0.5);
    // One read just after the start is no spike.
    CaptureSummary first;
    first.Start(at(0));
    first.AddFrame({1, frame1("0000000001"), 1}, at(5));
    EXPECT_LE(first.Rows(at(10))[0].perSecond, 1.0);
}

TEST(CaptureSummary, ATagThatStopsFadesAndKeepsItsLastSeenTime)
{
    CaptureSummary s;
    s.Start(at(0));
    feed(s, "0000000002", 50, 0, 20'000); // gone after 20 s
    feed(s, "0000000001", 50, 0, 40'000);

    const auto row = [&](int64_t now) { return *rowOf(s.Rows(at(now)), "0000000002"); };
    EXPECT_NEAR(row(20'000).perSecond, 20.0, 0.1);
    EXPECT_NEAR(row(25'000).perSecond, 10.0, 0.2); // half the window still holds it
    EXPECT_EQ(row(30'000).perSecond, 0.0);
    EXPECT_EQ(row(40'000).perSecond, 0.0);
    for (int64_t now : {25'000, 40'000}) {
        EXPECT_EQ(row(now).lastSeen, at(19'950).wall);
        EXPECT_NEAR(row(now).secondsAgo, (now - 19'950) / 1000.0, 0.001);
        EXPECT_EQ(row(now).reads, 400u);
    }
    EXPECT_NEAR(rowOf(s.Rows(at(40'000)), "0000000001")->secondsAgo, 0.05, 0.001);
}

TEST(CaptureSummary, BadInputIsCountedApartAndNeverATag)
{
    CaptureSummary s;
    s.Start(at(0));
    const std::string unreadable[] = {
        frame1("00000000ab"),             // lower case is no tag digit
        frame1("0000 00001"),             // a gap
        frame1("000000000G"),             // no hexadecimal digit
    };
    for (const auto& f : unreadable)
        EXPECT_FALSE(s.AddFrame({1, f, 0}, at(10)));
    // A frame of protocol 1 read as protocol 0: its tag would be "VR52L00000".
    EXPECT_FALSE(s.AddFrame({0, frame1("0000000001").substr(0, 14), 0}, at(20)));
    s.AddMiss(CaptureMiss::Noise);
    s.AddMiss(CaptureMiss::Noise);
    s.AddMiss(CaptureMiss::Cut);
    s.AddMiss(CaptureMiss::Silence);
    s.AddDiscarded(300);
    EXPECT_TRUE(s.AddFrame({0, frame0("0012345678"), 305419896}, at(30)));

    const BadInput& bad = s.Bad();
    EXPECT_EQ(bad.unreadableTags, 3u + 1u);
    EXPECT_EQ(bad.noiseBytes, 2u);
    EXPECT_EQ(bad.cutFrames, 1u);
    EXPECT_EQ(bad.discardedBytes, 300u);
    EXPECT_EQ(bad.Total(), 4u + 2u + 1u + 300u);
    const auto rows = s.Rows(at(40));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].tag, "0012345678");
    EXPECT_EQ(rows[0].head, "");       // protocol 0 has nothing before the tag
    EXPECT_EQ(rows[0].tail, "...");    // CR LF ETX, shown as dots
    EXPECT_EQ(s.Reads(), 1u);
}

TEST(CaptureSummary, ChartHoldsTheLastMinuteOfWholeSeconds)
{
    CaptureSummary s;
    s.Start(at(0));
    // Second k of the capture holds k % 7 reads of tag 1 and one of tag 2.
    for (int64_t second = 0; second < 200; ++second) {
        for (int64_t i = 0; i < second % 7; ++i)
            s.AddFrame({1, frame1("0000000001"), 1}, at(second * 1000 + i * 10));
        s.AddFrame({1, frame1("0000000002"), 2}, at(second * 1000 + 500));
    }
    const auto total = s.Chart({}, at(200'400));
    const auto one = s.Chart("0000000001", at(200'400));
    ASSERT_EQ(total.size(), static_cast<std::size_t>(CaptureSummary::kChartSeconds));
    ASSERT_EQ(one.size(), total.size());
    for (int i = 0; i < CaptureSummary::kChartSeconds; ++i) {
        const int64_t second = 200 - CaptureSummary::kChartSeconds + i;
        EXPECT_EQ(one[static_cast<std::size_t>(i)], static_cast<uint32_t>(second % 7)) << second;
        EXPECT_EQ(total[static_cast<std::size_t>(i)], static_cast<uint32_t>(second % 7 + 1)) << second;
    }
    // A silence longer than the ring leaves only zeros, and an unknown tag has none.
    EXPECT_EQ(s.Chart({}, at(400'000)), std::vector<uint32_t>(CaptureSummary::kChartSeconds));
    EXPECT_EQ(s.Chart("FFFFFFFFFF", at(200'400)), std::vector<uint32_t>(CaptureSummary::kChartSeconds));
    // Ten seconds into a capture, the first fifty are before its start.
    CaptureSummary young;
    young.Start(at(0));
    feed(young, "0000000001", 100, 0, 10'000);
    const auto early = young.Chart({}, at(10'000));
    EXPECT_EQ(std::count(early.begin(), early.end(), 0u), 50);
    EXPECT_EQ(std::count(early.begin(), early.end(), 10u), 10);
}

TEST(CaptureSummary, StopHoldsWhatTheCaptureEndedWithUntilCleared)
{
    CaptureSummary s;
    s.Start(at(0));
    feed(s, "0000000001", 100, 0, 15'000);
    s.Stop(at(15'000));
    EXPECT_FALSE(s.Running());
    const auto later = at(600'000);
    EXPECT_NEAR(s.Rows(later)[0].perSecond, 10.0, 0.01);
    EXPECT_NEAR(s.Rows(later)[0].secondsAgo, 0.1, 0.001);
    EXPECT_EQ(s.Chart({}, later), s.Chart({}, at(15'000)));
    EXPECT_EQ(s.Chart({}, later).back(), 10u);

    s.Clear(later);
    EXPECT_TRUE(s.Rows(later).empty());
    EXPECT_EQ(s.Reads(), 0u);
    EXPECT_EQ(s.Bad().Total(), 0u);

    // Cleared while running, the clock starts again from the clear.
    s.Start(at(700'000));
    feed(s, "0000000002", 100, 700'000, 705'000);
    s.Clear(at(705'000));
    feed(s, "0000000003", 100, 705'000, 707'000);
    const auto rows = s.Rows(at(707'000));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].perSecond, 10.0, 0.01);
    EXPECT_EQ(s.MsSinceStart(at(707'000)), 2'000);
}

TEST(CaptureSummary, TagsBeyondTheBoundAreCountedNotListed)
{
    CaptureSummary s;
    s.Start(at(0));
    char tag[11];
    for (std::size_t i = 0; i < CaptureSummary::kMaxTags + 5; ++i) {
        std::snprintf(tag, sizeof tag, "%010zX", i);
        s.AddFrame({1, frame1(tag), 0}, at(static_cast<int64_t>(i)));
    }
    s.AddFrame({1, frame1("0000000001"), 0}, at(20'000)); // a listed tag still counts
    EXPECT_EQ(s.TagCount(), CaptureSummary::kMaxTags);
    EXPECT_EQ(s.TagsLeftOut(), 5u);
    EXPECT_EQ(s.Reads(), CaptureSummary::kMaxTags + 6);
    EXPECT_EQ(rowOf(s.Rows(at(20'000)), "0000000001")->reads, 2u);
}
