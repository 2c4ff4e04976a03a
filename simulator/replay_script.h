#pragma once
#include <chrono>
#include <cstddef>
#include <vector>

#include "trace_file.h"
#include "wire.h"

namespace vr52sim {

// Bytes the reader sent, `pause` after what went before them (the end of
// the request they answer, or the part before).
struct RecordedPart {
    std::chrono::milliseconds pause{0};
    wire::Bytes bytes;
};

// One request as the terminal sent it (a whole frame, or the lone byte of
// the address handshake) and everything the reader sent after it, up to the
// terminal's next request.
struct RecordedExchange {
    wire::Bytes request;
    std::vector<RecordedPart> reply;
};

// A trace turned into what a reader did: what it sent before any request
// (master-mode frames, paused from the moment the terminal opened the port)
// and its answer to each request, in the trace's order.
struct ReplayScript {
    std::vector<RecordedPart> unasked;
    std::vector<RecordedExchange> exchanges;
};

// Requests are cut as the simulated reader cuts what it receives, so that a
// request written in one block with its handshake, or in several blocks,
// matches what arrives.
ReplayScript BuildReplayScript(const std::vector<TraceBlock>& blocks);

// Finds the recorded answer to a request: the next exchange of the trace, in
// order, whose request is the same bytes; once the trace has gone by, the
// first such exchange from its beginning. So a command repeated with
// different answers (a tag read, say) gets them in the recorded order.
class ReplayCursor {
public:
    explicit ReplayCursor(const ReplayScript& script) : script_(&script) {}

    // Null when the trace holds no such request.
    const RecordedExchange* Match(const wire::Bytes& request);

private:
    const ReplayScript* script_;
    std::size_t next_ = 0;
};

} // namespace vr52sim
