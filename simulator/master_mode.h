#pragma once
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simulated_reader.h"
#include "wire.h"

namespace vr52sim {

// The reader in master mode: a frame for each tag before it at that tag's
// own interval, unasked; when two are due at once the first given goes
// first, the other as soon as the line is free. In the confirming protocol
// (2) the next frame waits for the host's "I", "C" or "H", or goes anyway
// once the host has been silent for a while.
class MasterMode {
public:
    using Clock = std::chrono::steady_clock;

    void Start(int protocol, std::vector<MasterTag> tags, Clock::time_point now);
    void Stop() { tags_.clear(); }
    bool Running() const { return !tags_.empty(); }

    std::optional<Clock::time_point> NextDue() const;
    // The next frame, if one is due at `now`; it is then counted as sent.
    std::optional<wire::Bytes> TakeFrame(uint8_t facility, Clock::time_point now);
    // The host answered the last frame.
    void Confirmed(Clock::time_point now);
    // Frames of this tag put on the line since the start.
    int FramesOf(const std::string& text) const;

    static constexpr std::chrono::seconds kConfirmationWait{3};

private:
    struct Schedule {
        MasterTag tag;
        int remaining = 0; // 0: no end
        Clock::time_point due{};
    };
    // The tag that goes next; there must be one.
    std::size_t nextTag() const;

    int protocol_ = 0;
    std::vector<Schedule> tags_;
    std::map<std::string, int> sent_;
    bool awaitingConfirmation_ = false;
    Clock::time_point confirmationDue_{}; // when the wait for an answer gives up
};

// A tag frame: protocol 0 is STX, ten tag characters, CR, LF, ETX (14 bytes);
// protocols 1 and 2 are STX, a five-byte header, ten tag characters and a
// seven-byte tail with the facility code and a check (23 bytes).
wire::Bytes MasterFrame(int protocol, const std::string& tag, uint8_t facility);

} // namespace vr52sim
