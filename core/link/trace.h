#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vr52lq {

// Failure: an exchange or a captured frame ended with a byERR code other
// than 0, reported after the blocks that led to it. CaptureProtocol: a
// capture starts reading the frames the reader sends by itself in this
// master-mode protocol, so that a decoder cuts them at their length.
// LateReplyWait: before a request, the exchange waits for the reply an
// earlier exchange gave up on; what is read until the next request is that
// reply, discarded.
enum class TraceKind { Open, Close, Write, Read, PurgeInput, PurgeOutput, Failure, CaptureProtocol, LateReplyWait };

struct TraceEvent {
    TraceKind kind;
    std::chrono::steady_clock::time_point when;
    std::vector<uint8_t> bytes; // the block written or read (Write, Read)
    std::string text;           // the device path (Open, Close), or why it failed
    bool ok = true;             // false for a failed open or a short transfer
    uint8_t err = 0;            // the byERR code (Failure)
    uint8_t protocol = 0;       // the master-mode protocol, 0 to 2 (CaptureProtocol)
};

using TraceSink = std::function<void(const TraceEvent&)>;

// Every block written and read, every purge and every open and close is
// reported to the sink; with no sink set nothing is built or reported. The
// sink is called on the thread that moves the bytes, inside the transfer: it
// must be quick, and it may not call back into the link. The one sink of the
// process is kept here until it is replaced (nullptr removes it);
// ResetProtocolState does not touch it.
void SetTraceSink(TraceSink sink);

// Used by the serial link, the frame exchange and the capture only.
bool TraceEnabled();
void Trace(TraceEvent event);
void TraceFailure(uint8_t err);
void TraceCaptureProtocol(uint8_t protocol);
void TraceLateReplyWait();

} // namespace vr52lq
