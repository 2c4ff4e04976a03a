/*
 * Turns outgoing bytes into a queue of timed slots and writes those whose time has come. Send
 * stamps each byte with a due time, NextDue tells the caller how long it may sleep, and WriteDue
 * drains the front. Slots stay in time order, which lets WriteDue stop at the first one still in
 * the future.
 */
#include "line.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vr52sim {

void Line::SetPace(bool paced, int baud)
{
    paced_ = paced;
    baud_ = baud > 0 ? baud : 19200;
}

// At 19200 baud this is 10,000,000,000 / 19200 = 520,833 ns, about 0.52 ms a byte.
Line::Clock::duration Line::ByteTime() const
{
    // Start bit, 8 data bits, stop bit.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / baud_));
}

Line::Clock::time_point Line::Received(Clock::time_point now)
{
    if (!paced_)
        return now;
    // Bytes read in one batch share the same `now`, so each is placed after the one before: three
    // at 19200 baud end about 1.56 ms later.
    rxFree_ = std::max(now, rxFree_) + ByteTime();
    return rxFree_;
}

void Line::Send(const Transmission& transmission, Clock::time_point earliest)
{
    const Clock::duration step = paced_ ? ByteTime() : Clock::duration::zero();
    Clock::time_point due = std::max(earliest, txFree_);
    const std::size_t count = transmission.bytes.size();
    for (std::size_t i = 0; i < count; ++i) {
        // `due` accumulates, so the hold delays this byte and all that follow it.
        if (i == transmission.holdAt)
            due += transmission.hold;
        due += step;
        queue_.push_back({due, transmission.bytes[i], transmission.masterFrame && i + 1 == count});
    }
    txFree_ = due;
}

std::optional<Line::Clock::time_point> Line::NextDue() const
{
    if (queue_.empty())
        return std::nullopt;
    return queue_.front().due;
}

int Line::WriteDue(int fd, Clock::time_point now)
{
    std::vector<uint8_t> due;
    int framesDone = 0;
    while (!queue_.empty() && queue_.front().due <= now) {
        due.push_back(queue_.front().byte);
        framesDone += queue_.front().endsMasterFrame ? 1 : 0;
        queue_.pop_front();
    }
    if (!due.empty()) {
        const ssize_t written = ::write(fd, due.data(), due.size());
        (void)written; // a short write loses the rest, like bytes nobody receives
    }
    return framesDone;
}

} // namespace vr52sim
