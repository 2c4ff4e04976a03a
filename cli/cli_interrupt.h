#pragma once
#include <cstdint>

namespace vr52lq::cli {

// The pause between steps of a loop on an open port: ends early when the
// device goes away or a stop is asked for (within 100 ms; see
// StopOnInterrupt).
void PauseBetweenSteps(uint32_t ms);

} // namespace vr52lq::cli
