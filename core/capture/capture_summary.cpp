/*
 * Keeps running totals for each tag and for the whole capture, and turns them into rows, rates and
 * chart values for a given moment. AddFrame files a read under its second since the start, both in
 * the tag's own counts and in all_; the queries read those back on the same clock, held at stop_
 * once the capture has stopped. tags_ has the rows in the order first seen and index_ the position
 * of each tag in it, so the two must grow and empty together.
 */
#include "capture/capture_summary.h"

#include <algorithm>

namespace vr52lq {
namespace {
using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

// Reads per second over the kRateSeconds before `ms` (from the start). Whole
// seconds are counted as they are and the oldest one in part, as much of it
// as the window still covers, so a steady rate reads steady between two
// seconds. A capture younger than the window is taken over its own length,
// though never less than one second, so that its first read is no spike.
double rateAt(const PerSecondCounts& counts, int64_t ms)
{
    constexpr int64_t window = CaptureSummary::kRateSeconds;
    if (ms <= 0)
        return 0;
    const int64_t second = ms / 1000;
    // Two reads in the first 400 ms give 2 per second, not 5, because the length is taken as 1000
    // ms at least.
    if (ms < window * 1000)
        return static_cast<double>(counts.Sum(0, second)) * 1000.0 / static_cast<double>(std::max<int64_t>(ms, 1000));
    // At 12300 ms the current second is 12, seconds 3 to 12 are summed and second 2 counts for
    // 0.7. At a steady 50 reads a second that is 450 + 15 + 35 = 500, over 10 seconds again 50.
    const double partOfOldest = 1.0 - static_cast<double>(ms % 1000) / 1000.0;
    const double reads = static_cast<double>(counts.Sum(second - window + 1, second)) +
                         counts.At(second - window) * partOfOldest;
    return reads / static_cast<double>(window);
}

std::vector<uint32_t> chartOf(const PerSecondCounts& counts, int64_t ms)
{
    // The current second is left out, as it is still filling: at 65000 ms the values are those of
    // seconds 5 to 64. In the first minute the range begins before the start, at 3000 ms with
    // second -57.
    const int64_t current = ms / 1000;
    std::vector<uint32_t> values(CaptureSummary::kChartSeconds);
    for (int i = 0; i < CaptureSummary::kChartSeconds; ++i)
        values[static_cast<std::size_t>(i)] = counts.At(current - CaptureSummary::kChartSeconds + i);
    return values;
}
} // namespace

bool IsReadableTag(std::string_view tag)
{
    return tag.size() == 10 && tag.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

std::string ShownBytes(std::string_view bytes)
{
    std::string text(bytes);
    for (char& c : text) {
        // Where char is signed, a byte above 0x7F would be negative, pass for less than 0x20 and
        // turn an accented letter into a dot.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '.';
    }
    return text;
}

CaptureTime CaptureTime::Now()
{
    return {std::chrono::steady_clock::now(), std::chrono::system_clock::now()};
}

void CaptureSummary::Start(const CaptureTime& now)
{
    running_ = true;
    Clear(now);
}

void CaptureSummary::Stop(const CaptureTime& now)
{
    // Only a running clock takes the time, so a second Stop cannot move stop_ on and change the
    // rates held.
    if (running_)
        stop_ = std::max(now.steady, start_);
    running_ = false;
}

void CaptureSummary::Clear(const CaptureTime& now)
{
    // stop_ moves too, so that a stopped summary, once cleared, stands at 0 ms and not at its old
    // stop.
    start_ = stop_ = now.steady;
    tags_.clear();
    index_.clear();
    all_ = {};
    bad_ = {};
    reads_ = 0;
    leftOut_ = 0;
}

bool CaptureSummary::AddFrame(const CapturedFrame& frame, const CaptureTime& at)
{
    const std::string_view tag = frame.Tag();
    if (!IsReadableTag(tag)) {
        ++bad_.unreadableTags;
        return false;
    }
    const int64_t second = MsSinceStart(at) / 1000;
    ++reads_;
    all_.Add(second);
    // A full table turns away new tags only; those it knows go on counting. The read is in reads_
    // and all_ by now, so the reads of all rows plus leftOut_ make up reads_.
    if (index_.size() >= kMaxTags && !index_.contains(std::string(tag))) {
        ++leftOut_;
        return true;
    }
    TagState& state = rowFor(tag, at);
    state.row.value = frame.value;
    state.row.head = ShownBytes(frame.Head());
    state.row.tail = ShownBytes(frame.Tail());
    ++state.row.reads;
    state.row.lastSeen = at.wall;
    state.lastSteady = at.steady;
    state.perSecond.Add(second);
    return true;
}

CaptureSummary::TagState& CaptureSummary::rowFor(std::string_view tag, const CaptureTime& at)
{
    // The index keeps positions, not pointers, because tags_ may move its rows as it grows. For
    // the same reason the reference returned holds only until the next row is added.
    const auto [found, added] = index_.try_emplace(std::string(tag), tags_.size());
    if (added) {
        TagState& state = tags_.emplace_back();
        state.row.tag = tag;
        state.row.firstSeen = at.wall;
    }
    return tags_[found->second];
}

void CaptureSummary::AddMiss(CaptureMiss miss)
{
    if (miss == CaptureMiss::Noise)
        ++bad_.noiseBytes;
    else if (miss == CaptureMiss::Cut)
        ++bad_.cutFrames;
    else if (miss == CaptureMiss::Reply)
        ++bad_.replies;
}

void CaptureSummary::AddDiscarded(uint64_t bytes)
{
    bad_.discardedBytes += bytes;
}

int64_t CaptureSummary::MsSinceStart(const CaptureTime& at) const
{
    // An event timed before the start counts as 0 ms, so no read is filed under a negative second.
    return std::max<int64_t>(duration_cast<milliseconds>(at.steady - start_).count(), 0);
}

std::chrono::steady_clock::time_point CaptureSummary::steadyAt(const CaptureTime& now) const
{
    return running_ ? now.steady : stop_;
}

int64_t CaptureSummary::msAt(const CaptureTime& now) const
{
    return MsSinceStart({steadyAt(now), now.wall});
}

std::vector<TagReads> CaptureSummary::Rows(const CaptureTime& now) const
{
    const int64_t ms = msAt(now);
    const auto steady = steadyAt(now);
    std::vector<TagReads> rows;
    rows.reserve(tags_.size());
    for (const TagState& state : tags_) {
        TagReads& row = rows.emplace_back(state.row);
        row.perSecond = rateAt(state.perSecond, ms);
        // Ages come from the monotonic clock, so setting the system's time does not change them. A
        // read later than the moment asked for is shown as 0 seconds old.
        row.secondsAgo = std::max(duration<double>(steady - state.lastSteady).count(), 0.0);
    }
    return rows;
}

double CaptureSummary::ReadsPerSecond(const CaptureTime& now) const
{
    return rateAt(all_, msAt(now));
}

std::vector<uint32_t> CaptureSummary::Chart(std::string_view tag, const CaptureTime& now) const
{
    const int64_t ms = msAt(now);
    if (tag.empty())
        return chartOf(all_, ms);
    const auto found = index_.find(std::string(tag));
    return found == index_.end() ? std::vector<uint32_t>(kChartSeconds) : chartOf(tags_[found->second].perSecond, ms);
}

} // namespace vr52lq
