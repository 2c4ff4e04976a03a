/*
 * Turns bytes fed one at a time into events: a lone byte while no frame is open, or a whole frame
 * once its announced length is reached. Feed first drops a stalled partial frame, then starts a
 * new one or extends the pending one. An empty partial_ is what marks that no frame is open.
 */
#include "request_assembler.h"

namespace vr52sim {

std::optional<RequestAssembler::Event> RequestAssembler::Start(uint8_t byte, Clock::time_point now)
{
    if (byte != wire::kStx)
        return Event{Event::Kind::LoneByte, byte, {}};
    partial_.assign(1, byte);
    lastByte_ = now;
    return std::nullopt;
}

// Each separator is tested at the moment it is appended, while n is exactly 3 or 6.
bool RequestAssembler::HeaderBroken() const
{
    const std::size_t n = partial_.size();
    return (n == 3 && partial_[2] != wire::kRs) || (n == 6 && partial_[5] != wire::kFs);
}

std::optional<RequestAssembler::Event> RequestAssembler::Feed(uint8_t byte, Clock::time_point now)
{
    DropIfStale(now);
    if (partial_.empty())
        return Start(byte, now);
    partial_.push_back(byte);
    lastByte_ = now;
    if (HeaderBroken()) {
        // The byte that broke the header may itself begin the next frame.
        partial_.clear();
        return byte == wire::kStx ? Start(byte, now) : std::nullopt;
    }
    // Length byte 2 completes the frame at 11 bytes. The sum is made in size_t, so 255 gives 264
    // without wrapping.
    if (partial_.size() > 4 && partial_.size() == partial_[4] + wire::kRequestOverhead) {
        Event frame{Event::Kind::Frame, 0, std::move(partial_)};
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        partial_.clear();
        return frame;
    }
    return std::nullopt;
}

std::optional<RequestAssembler::Clock::time_point> RequestAssembler::StaleAt() const
{
    if (partial_.empty())
        return std::nullopt;
    return lastByte_ + kStallLimit;
}

void RequestAssembler::DropIfStale(Clock::time_point now)
{
    if (!partial_.empty() && now >= lastByte_ + kStallLimit)
        partial_.clear();
}

} // namespace vr52sim
