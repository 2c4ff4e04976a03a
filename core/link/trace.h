#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vr52lq {

// Failure: an exchange or a captured frame ended with a byERR code other
// than 0, reported after the blocks that led to it.
enum class TraceKind { Open, Close, Write, Read, PurgeInput, PurgeOutput, Failure };

struct TraceEvent {
    TraceKind kind;
    std::chrono::steady_clock::time_point when;
    std::vector<uint8_t> bytes; // the block written or read (Write, Read)
    std::string text;           // the device path (Open, Close), or why it failed
    bool ok = true;             // false for a failed open or a short transfer
    uint8_t err = 0;            // the byERR code (Failure)
};

using TraceSink = std::function<void(const TraceEvent&)>;

// Every block written and read, every purge and every open and close is
// reported to the sink; with no sink set nothing is built or reported.
void SetTraceSink(TraceSink sink);

// Used by the serial link and the frame exchange only.
bool TraceEnabled();
void Trace(TraceEvent event);
void TraceFailure(uint8_t err);

} // namespace vr52lq
