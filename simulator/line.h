#pragma once
#include <chrono>
#include <deque>
#include <optional>

#include "transmission.h"

namespace vr52sim {

// The reader's side of the serial line. Bytes leave at their due time: at
// once when unpaced, or one every 10 bit times when paced, so that the host
// sees the timing of a real line. Received bytes are given the time a real
// line would have taken to bring them, so a paced reply never starts before
// the request could have arrived.
class Line {
public:
    using Clock = std::chrono::steady_clock;

    void SetPace(bool paced, int baud);

    // When the byte read at `now` would have finished arriving.
    Clock::time_point Received(Clock::time_point now);

    // Queues bytes behind everything queued, the first not before `earliest`.
    void Send(const Transmission& transmission, Clock::time_point earliest);

    std::optional<Clock::time_point> NextDue() const;
    bool Idle() const { return queue_.empty(); }

    // Writes every byte that is due to `fd` (non-blocking). What the
    // pseudo-terminal cannot take is lost, as on a line nobody reads.
    // Returns how many master frames went out whole.
    int WriteDue(int fd, Clock::time_point now);

private:
    Clock::duration ByteTime() const;

    struct Slot {
        Clock::time_point due;
        uint8_t byte;
        bool endsMasterFrame;
    };
    std::deque<Slot> queue_;
    Clock::time_point txFree_{};
    Clock::time_point rxFree_{};
    bool paced_ = false;
    int baud_ = 19200;
};

} // namespace vr52sim
