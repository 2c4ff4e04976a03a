#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "monitor/decoded_frame.h"

// Cuts the bytes of one direction of the line into frames by the frame rules
// alone (start byte, separators, the length byte), whatever blocks they came
// in: a frame may span several blocks and a block may hold several frames.
// Bytes that form no frame are handed on as noise, never dropped.
namespace vr52lq {

struct LinkPiece {
    FrameKind kind = FrameKind::Noise; // never Failure
    std::vector<uint8_t> bytes;
    int64_t ms = 0;    // of the block holding the first byte
    int64_t gapMs = 0; // that block's gap
    int captureProtocol = -1; // CapturedTag: 0, or 12 for "1 or 2"
};

class FrameSplitter {
public:
    enum class Mode {
        Tx,   // what the terminal writes: requests and handshake bytes
        Rx,   // what the terminal reads: replies, echoes, captured tags
        Line, // a tapped line: requests, replies and captured tags alike
    };

    explicit FrameSplitter(Mode mode) : mode_(mode) {}

    // The master-mode protocol the reader uses (0, 1 or 2), so that a captured
    // frame is cut at its length; -1 guesses from the frame (protocol 0 when
    // its bytes 1 to 10 are all hexadecimal digits).
    void SetCaptureProtocol(int protocol) { captureProtocol_ = protocol; }

    // A handshake byte went out: a lone byte read next is its echo.
    void ExpectEcho() { expectEcho_ = true; }

    // One block as it moved, at `ms` since the session started, `gapMs` after
    // the block before it. Appends the pieces it completes.
    void Push(std::span<const uint8_t> block, int64_t ms, int64_t gapMs, std::vector<LinkPiece>& out);

    // Ends what is pending: a started frame becomes Cut, loose bytes Noise.
    void Flush(std::vector<LinkPiece>& out);

    bool Pending() const { return !frame_.bytes.empty() || !noise_.bytes.empty(); }

private:
    void take(uint8_t byte, int64_t ms, int64_t gapMs, std::vector<LinkPiece>& out);
    void startFrame(uint8_t byte, int64_t ms, int64_t gapMs, std::vector<LinkPiece>& out);
    // Size of the whole frame once its bytes so far tell it; 0 while they do
    // not yet, -1 when they cannot begin a frame.
    long expectedSize(FrameKind& kind, int& protocol) const;
    long capturedSize(int& protocol) const;
    void flushNoise(std::vector<LinkPiece>& out);

    Mode mode_;
    int captureProtocol_ = -1;
    bool expectEcho_ = false;
    LinkPiece frame_;
    LinkPiece noise_;
};

} // namespace vr52lq
