#pragma once

// --trace: every block on the line, decoded, one line per frame on stderr;
// --trace=raw: the blocks as they moved, "<ms> TX|RX <bytes>".
namespace vr52lq::cli {

enum class TraceForm { Off, Decoded, Raw };

void TraceToStderr(TraceForm form);

// The master-mode protocol a capture reads, so that the decoded trace cuts
// the reader's frames at their length. No effect without a decoded trace.
void TraceCaptureProtocol(int protocol);

} // namespace vr52lq::cli
