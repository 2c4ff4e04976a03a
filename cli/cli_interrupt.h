#pragma once
#include <cstdint>

namespace vr52lq::cli {

// While one lives, Ctrl+C (SIGINT) and SIGTERM only ask the loop under way
// to stop: it finishes the exchange in progress, prints its summary and
// closes the port itself. The previous handlers come back at the end.
class StopOnInterrupt {
public:
    StopOnInterrupt();
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

    static bool Requested();
};

// The pause between steps of a loop on an open port: ends early when the
// device goes away or a stop is asked for (within 100 ms).
void PauseBetweenSteps(uint32_t ms);

} // namespace vr52lq::cli
