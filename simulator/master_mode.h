#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "wire.h"

namespace vr52sim {

// The reader in master mode: one tag frame every interval, unasked. In the
// confirming protocol (2) the next frame waits for the host's "I", "C" or
// "H", or goes anyway once the host has been silent for a while.
class MasterMode {
public:
    using Clock = std::chrono::steady_clock;

    void Start(int protocol, std::string tag, std::chrono::milliseconds interval, int count, Clock::time_point now);
    void Stop() { running_ = false; }
    bool Running() const { return running_; }

    std::optional<Clock::time_point> NextDue() const;
    // The next frame, if one is due at `now`; it is then counted as sent.
    std::optional<wire::Bytes> TakeFrame(uint8_t facility, Clock::time_point now);
    // The host answered the last frame.
    void Confirmed(Clock::time_point now);

    static constexpr std::chrono::seconds kConfirmationWait{3};

private:
    int protocol_ = 0;
    std::string tag_;
    std::chrono::milliseconds interval_{1000};
    int remaining_ = 0; // 0: no end
    bool running_ = false;
    bool awaitingConfirmation_ = false;
    Clock::time_point lastFrame_{};
    Clock::time_point nextDue_{};
};

// A tag frame: protocol 0 is STX, ten tag characters, CR, LF, ETX (14 bytes);
// protocols 1 and 2 are STX, a five-byte header, ten tag characters and a
// seven-byte tail with the facility code and a check (23 bytes).
wire::Bytes MasterFrame(int protocol, const std::string& tag, uint8_t facility);

} // namespace vr52sim
