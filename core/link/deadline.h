#pragma once
#include <cstdint>

#include "link/tick_count.h"

namespace vr52lq {

// A time limit on the tick counter, the one clock of every wait: the link's
// transfers, the exchange's 5 s of header attempts, the capture's 5 s for the
// rest of a frame, a tool's pause between steps. Elapsed time is the unsigned
// difference of two readings, so a limit holds right across a wrap of the
// counter (and a scripted line can move it).
class Deadline {
public:
    static Deadline In(uint32_t ms) { return Deadline(GetTickCount(), ms); }

    uint32_t ElapsedMs() const { return GetTickCount() - start_; }
    // The counter's reading when the limit was set, for a note that outlives it.
    uint32_t StartTick() const { return start_; }
    // Milliseconds left, 0 once the limit is reached.
    uint32_t LeftMs() const
    {
        const uint32_t elapsed = ElapsedMs();
        return elapsed >= limitMs_ ? 0 : limitMs_ - elapsed;
    }
    // More than the limit has passed (the 5 s limits fail only past 5000 ms).
    bool Exceeded() const { return ElapsedMs() > limitMs_; }
    // This deadline, or one `fromNowMs` from now when that comes sooner.
    Deadline AtMost(uint32_t fromNowMs) const
    {
        return LeftMs() <= fromNowMs ? *this : In(fromNowMs);
    }

private:
    Deadline(uint32_t start, uint32_t limitMs) : start_(start), limitMs_(limitMs) {}

    uint32_t start_;
    uint32_t limitMs_;
};

} // namespace vr52lq
