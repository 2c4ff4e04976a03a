#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "capture/per_second_counts.h"
#include "reader/captured_frame.h"

// What a master-mode capture saw, at a glance: one row per distinct tag with
// its reads and read rate, the frames that were not tags counted apart, and
// reads per second over the last minute for a chart. The window and the tool
// both keep one; every event carries its time, so a test drives it with a
// clock of its own.
namespace vr52lq {

// When something happened: the monotonic clock for rates and ages, the
// wall clock for the time of day shown.
struct CaptureTime {
    std::chrono::steady_clock::time_point steady;
    std::chrono::system_clock::time_point wall;
    static CaptureTime Now();
};

// One distinct tag. Texts are Windows-1252 bytes.
struct TagReads {
    std::string tag;   // the ten characters, as the log shows them
    int32_t value = 0; // the decimal, as the log shows it
    // The frame's bytes around the tag in its latest read (control bytes as
    // "."): the reader's own, not interpreted; empty where the frame has none.
    std::string head, tail;
    uint64_t reads = 0;
    double perSecond = 0; // over the last kRateSeconds
    std::chrono::system_clock::time_point firstSeen, lastSeen;
    double secondsAgo = 0; // since its latest read
};

// Input that made no tag, never a row of its own.
struct BadInput {
    uint64_t noiseBytes = 0;     // bytes that began no frame, each dropped
    uint64_t cutFrames = 0;      // a frame whose rest did not come in time
    uint64_t unreadableTags = 0; // a whole frame whose tag is not ten hexadecimal digits
    uint64_t discardedBytes = 0; // received beyond the link's bound, never read
    uint64_t replies = 0;        // the reply to a command where a frame was awaited

    uint64_t Total() const { return noiseBytes + cutFrames + unreadableTags + discardedBytes + replies; }
};

// Ten upper-case hexadecimal digits: the tags the summary lists.
bool IsReadableTag(std::string_view tag);

// The reader's bytes kept for showing: a control byte would break a table
// row or a CSV line, so each becomes ".".
std::string ShownBytes(std::string_view bytes);

class CaptureSummary {
public:
    static constexpr int64_t kRateSeconds = 10;
    static constexpr int kChartSeconds = 60;
    // Past this many distinct tags the reads of new ones are only counted
    // (TagsLeftOut), so that a line of garbage cannot grow it without end.
    static constexpr std::size_t kMaxTags = 10000;

    // Empties it and starts its clock: times count from `now`.
    void Start(const CaptureTime& now);
    // Stops its clock: rates, ages and the chart stay as they were at `now`.
    void Stop(const CaptureTime& now);
    // Empties it; a running clock starts again from `now`.
    void Clear(const CaptureTime& now);
    bool Running() const { return running_; }

    // A whole frame as ReadCapturedTag gave it. False when its tag characters
    // are not ten upper-case hexadecimal digits: it is counted as bad input.
    bool AddFrame(const CapturedFrame& frame, const CaptureTime& at);
    // What came instead of a frame; silence is no fault.
    void AddMiss(CaptureMiss miss);
    void AddDiscarded(uint64_t bytes);

    // Milliseconds from the start to `at`.
    int64_t MsSinceStart(const CaptureTime& at) const;

    // In the order first seen.
    std::vector<TagReads> Rows(const CaptureTime& now) const;
    const BadInput& Bad() const { return bad_; }
    uint64_t Reads() const { return reads_; }
    double ReadsPerSecond(const CaptureTime& now) const;
    std::size_t TagCount() const { return tags_.size(); }
    uint64_t TagsLeftOut() const { return leftOut_; }

    // Reads in each of the kChartSeconds whole seconds before `now`, oldest
    // first: of every tag when `tag` is empty, else of that tag (zeros for
    // a tag it does not know).
    std::vector<uint32_t> Chart(std::string_view tag, const CaptureTime& now) const;

private:
    struct TagState {
        TagReads row;
        std::chrono::steady_clock::time_point lastSteady;
        PerSecondCounts perSecond;
    };

    // `now` held at the stop, once stopped.
    int64_t msAt(const CaptureTime& now) const;
    std::chrono::steady_clock::time_point steadyAt(const CaptureTime& now) const;
    TagState& rowFor(std::string_view tag, const CaptureTime& at);

    bool running_ = false;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point stop_{};
    std::vector<TagState> tags_;
    std::unordered_map<std::string, std::size_t> index_;
    PerSecondCounts all_;
    BadInput bad_;
    uint64_t reads_ = 0;
    uint64_t leftOut_ = 0;
};

} // namespace vr52lq
