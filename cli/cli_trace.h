#pragma once

// --trace: every block on the line, decoded, one line per frame on stderr;
// --trace=raw: the blocks as they moved, "<ms> TX|RX <bytes>". A capture's
// protocol reaches the decoder through the trace itself.
namespace vr52lq::cli {

enum class TraceForm { Off, Decoded, Raw };

void TraceToStderr(TraceForm form);

} // namespace vr52lq::cli
