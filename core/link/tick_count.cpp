/*
 * Turns the steady clock plus an atomic offset into a millisecond reading.
 */
#include "link/tick_count.h"

#include <atomic>
#include <chrono>

namespace vr52lq {
namespace {
std::atomic<uint32_t> tickOffset{0};
}

uint32_t GetTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // The cast keeps the low 32 bits, and the unsigned addition wraps as well.
    return static_cast<uint32_t>(ms.count()) + tickOffset.load(std::memory_order_relaxed);
}

void SetTickOffsetForTesting(uint32_t offset)
{
    tickOffset.store(offset, std::memory_order_relaxed);
}

} // namespace vr52lq
