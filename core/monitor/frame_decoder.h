#pragma once
#include "monitor/decoded_frame.h"
#include "monitor/frame_meaning.h"
#include "monitor/frame_splitter.h"

// Reads the fields of one piece of the line by the frame rules: head address,
// command, length, data, checksum and what they mean. Written apart from the
// frame exchange on purpose, so that a fault of the exchange shows here
// instead of hiding behind a shared reading.
namespace vr52lq {

// `context` is the request a reply answers (ignored for other pieces).
DecodedFrame DecodePiece(const LinkPiece& piece, LinkDirection direction, const ReplyContext& context);

// The line for a failure that ended an exchange.
DecodedFrame FailureFrame(uint8_t err, int64_t ms, int64_t gapMs);

} // namespace vr52lq
