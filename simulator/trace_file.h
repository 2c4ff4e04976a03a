#pragma once
#include <string>
#include <vector>

#include "wire.h"

namespace vr52sim {

// One block of bytes as a trace saw it move: the milliseconds since the
// session started, the direction, and the bytes.
struct TraceBlock {
    long long ms = 0;
    bool fromHost = false; // TX: terminal to reader; RX: reader to terminal
    wire::Bytes bytes;
};

// Reads a trace in either form the terminal writes: the blocks printed by
// "vr52lq-cli --trace=raw" ("120 TX 02 AA 1E ..."), or a frame monitor log
// saved by the window (a frame's line, then its "bytes:" line). Lines of
// neither form (the tool's other messages on stderr, a failure line that
// carries no bytes) are passed over. Throws std::runtime_error, naming the
// file or the line, when the file cannot be read, a block's bytes are not
// hexadecimal, or no block is found at all.
std::vector<TraceBlock> ReadTrace(const std::string& path);

// The same from text already read (a test's, or a file's contents).
std::vector<TraceBlock> ParseTrace(const std::string& text);

} // namespace vr52sim
