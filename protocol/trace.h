#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vr52lq {

enum class TraceKind { Open, Close, Write, Read, PurgeInput, PurgeOutput };

struct TraceEvent {
    TraceKind kind;
    std::chrono::steady_clock::time_point when;
    std::vector<uint8_t> bytes; // the block written or read (Write, Read)
    std::string text;           // the device path (Open, Close), or why it failed
    bool ok = true;             // false for a failed open or a short transfer
};

using TraceSink = std::function<void(const TraceEvent&)>;

// Every block written and read, every purge and every open and close is
// reported to the sink; with no sink set nothing is built or reported.
void SetTraceSink(TraceSink sink);

// Used by the serial link only.
bool TraceEnabled();
void Trace(TraceEvent event);

} // namespace vr52lq
