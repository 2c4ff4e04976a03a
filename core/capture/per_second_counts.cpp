/*
 * Counts events per second in a ring indexed by the second modulo kSeconds, with latest_ as the
 * newest second held. Add clears the slots it moves over, so At and Sum need only compare a second
 * with latest_ to know that its slot is current.
 */
#include "capture/per_second_counts.h"

#include <algorithm>

namespace vr52lq {
namespace {
std::size_t slotOf(int64_t second)
{
    return static_cast<std::size_t>(second % PerSecondCounts::kSeconds);
}
} // namespace

void PerSecondCounts::Add(int64_t second)
{
    second = std::max<int64_t>(second, 0);
    if (second > latest_) {
        // The slots of the seconds skipped over still hold what they counted
        // kSeconds ago.
        const int64_t from = std::max(latest_ + 1, second - kSeconds + 1);
        // A jump longer than the ring clears each slot once: from latest_ 10 to second 200,
        // seconds 137 to 200 are zeroed.
        for (int64_t s = from; s <= second; ++s)
            counts_[slotOf(s)] = 0;
        latest_ = second;
    }
    ++counts_[slotOf(latest_)];
}

uint32_t PerSecondCounts::At(int64_t second) const
{
    if (second < 0 || second > latest_ || second <= latest_ - kSeconds)
        return 0;
    return counts_[slotOf(second)];
}

uint64_t PerSecondCounts::Sum(int64_t first, int64_t last) const
{
    // With nothing added yet, last becomes -1 and first at least 0, so the loop never runs.
    first = std::max({first, int64_t{0}, latest_ - kSeconds + 1});
    last = std::min(last, latest_);
    uint64_t sum = 0;
    for (int64_t s = first; s <= last; ++s)
        sum += counts_[slotOf(s)];
    return sum;
}

} // namespace vr52lq
