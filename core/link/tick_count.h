#pragma once
#include <cstdint>

namespace vr52lq {

// Milliseconds of a monotonic clock as a 32-bit counter that wraps. Elapsed
// times are always taken as the unsigned 32-bit difference of two readings.
uint32_t GetTickCount();

// Shifts the counter so that wrap-around can be tested; 0 in normal use. The
// offset is kept for the process until set again (0 puts it back).
void SetTickOffsetForTesting(uint32_t offset);

} // namespace vr52lq
