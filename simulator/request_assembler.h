#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "wire.h"

namespace vr52sim {

// Cuts the byte stream from the host into request frames and lone bytes (the
// address handshake). A frame starts at STX; its length byte says where it
// ends. A frame whose header is malformed, or that stalls for half a second,
// is dropped so that the next STX starts afresh.
class RequestAssembler {
public:
    using Clock = std::chrono::steady_clock;

    struct Event {
        enum class Kind { LoneByte, Frame } kind;
        uint8_t byte = 0;   // LoneByte
        wire::Bytes frame;  // Frame: exactly as received, checked or not
    };

    std::optional<Event> Feed(uint8_t byte, Clock::time_point now);

    // When a partial frame will be given up, if one is pending.
    std::optional<Clock::time_point> StaleAt() const;
    void DropIfStale(Clock::time_point now);

    static constexpr std::chrono::milliseconds kStallLimit{500};

private:
    std::optional<Event> Start(uint8_t byte, Clock::time_point now);
    bool HeaderBroken() const;

    wire::Bytes partial_;
    Clock::time_point lastByte_{};
};

} // namespace vr52sim
