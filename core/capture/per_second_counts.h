#pragma once
#include <array>
#include <cstdint>

namespace vr52lq {

// How many events came in each whole second of the last kSeconds, in a ring
// of fixed size: a capture that runs for a shift holds no more than one that
// ran for a minute. Seconds count from the capture's start and only go
// forward; an event dated before the latest counts in the latest second.
class PerSecondCounts {
public:
    static constexpr int64_t kSeconds = 64;

    void Add(int64_t second);
    // 0 for a second outside the kSeconds that end at the latest added.
    uint32_t At(int64_t second) const;
    // The seconds from `first` to `last`, both included.
    uint64_t Sum(int64_t first, int64_t last) const;

private:
    std::array<uint32_t, kSeconds> counts_{};
    int64_t latest_ = -1;
};

} // namespace vr52lq
