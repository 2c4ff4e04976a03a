// The capture summary and its chart at the line's full rate over a long
// capture, on a simulated clock: the cost of each frame fed, of each refresh
// the window makes (the rows, the total and one tag's chart, twice a second),
// and resident memory as the hours pass, which must not grow.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_summary.h"
#include "resident_memory.h"

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Protocol 1 at 19200 bit/s: 23 bytes of 10 bits a frame, 83 frames a second.
constexpr int64_t kFrameUs = 23 * 10 * 1'000'000 / 19200;
constexpr int64_t kRefreshMs = 500;

std::string frameOf(const std::string& tag)
{
    return "\x02VR52L" + tag + "1A5F\r\n\x03";
}

// The processor time of this thread: on a loaded machine the wall clock also
// counts the time others had the processor.
double cpuUs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void run(int tagCount, int hours)
{
    std::vector<std::string> frames;
    for (int i = 0; i < tagCount; ++i) {
        char tag[11];
        std::snprintf(tag, sizeof tag, "%010X", 0x100000 + i);
        frames.push_back(frameOf(tag));
    }
    const std::string selected = frames[0].substr(6, 10);
    const auto steady0 = Clock::now();
    const auto wall0 = std::chrono::system_clock::now();
    const auto at = [&](int64_t us) {
        return vr52lq::CaptureTime{steady0 + std::chrono::microseconds(us), wall0 + std::chrono::microseconds(us)};
    };

    vr52lq::CaptureSummary summary;
    summary.Start(at(0));
    std::printf("%d tags, %d h simulated at %.1f frames/s:\n", tagCount, hours, 1e6 / kFrameUs);
    double feedUs = 0, refreshUs = 0, worstRefreshUs = 0;
    int64_t fed = 0, refreshes = 0, nextRefreshUs = 0;
    std::size_t rowsSeen = 0;
    for (int hour = 1; hour <= hours; ++hour) {
        const int64_t endUs = int64_t{hour} * 3600 * 1'000'000;
        for (int64_t us = fed * kFrameUs; us < endUs; us += kFrameUs, ++fed) {
            const double start = cpuUs();
            // Tags in turn, the first one read most.
            const std::size_t which = fed % 3 == 0 ? 0 : static_cast<std::size_t>(fed % tagCount);
            summary.AddFrame({1, frames[which], 1}, at(us));
            feedUs += cpuUs() - start;
            if (us >= nextRefreshUs) {
                const double refreshStart = cpuUs();
                const auto rows = summary.Rows(at(us));
                const auto total = summary.Chart({}, at(us));
                const auto one = summary.Chart(selected, at(us));
                const double spent = cpuUs() - refreshStart;
                refreshUs += spent;
                worstRefreshUs = std::max(worstRefreshUs, spent);
                ++refreshes;
                nextRefreshUs += kRefreshMs * 1000;
                rowsSeen = rows.size();
                if (total.size() != one.size())
                    std::printf("  wrong: %zu and %zu seconds in the charts\n", total.size(), one.size());
            }
        }
        std::printf("  after %2d h: %lld frames, %zu rows, resident %ld KiB\n", hour, static_cast<long long>(fed),
                    rowsSeen, ResidentKiB());
    }
    std::printf("  per frame fed: %.3f us; per refresh (processor time): %.1f us on average, %.1f us at worst (the "
                "window may pause 50,000)\n",
                feedUs / static_cast<double>(fed), refreshUs / static_cast<double>(refreshes), worstRefreshUs);
}
} // namespace

int main()
{
    run(3, 10);
    run(1000, 2);
    return 0;
}
