#pragma once
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "link/trace.h"
#include "monitor/decoded_frame.h"
#include "monitor/frame_meaning.h"
#include "monitor/frame_splitter.h"

// The session view of the line: takes the blocks that moved (from the trace
// sink, or read by a listener) and gives back decoded lines, each with its
// time since the session started and its gap since the block before. It keeps
// one splitter per direction, the request a reply answers and the handshake
// an echo answers. Cheap enough to run inside the trace sink.
namespace vr52lq {

class FrameMonitor {
public:
    using Clock = std::chrono::steady_clock;

    // `tappedLink`: the bytes read are a line seen from the side, where
    // requests and replies both arrive; otherwise they are the reader's.
    explicit FrameMonitor(Clock::time_point start = Clock::now(), bool tappedLink = false);

    // The lines this event completes, in the order they went over the line.
    // A capture's protocol event sets the protocol (SetCaptureProtocol); after
    // a late-reply wait, the replies before the next request are marked as
    // late and discarded.
    std::vector<DecodedFrame> Feed(const TraceEvent& event);

    // One block: `ok` false for a short read, which ends a frame left halfway.
    std::vector<DecodedFrame> FeedBlock(LinkDirection direction, std::span<const uint8_t> bytes,
                                        Clock::time_point when, bool ok = true);

    // A frame left halfway for more than the line's 200 ms between bytes is
    // reported cut (for a listener, which has no exchange to end it).
    std::vector<DecodedFrame> Idle(Clock::time_point now);

    // Ends the session: whatever is pending becomes cut or noise.
    std::vector<DecodedFrame> Flush();

    // The master-mode protocol (0, 1, 2) to cut captured frames by; -1 guesses.
    void SetCaptureProtocol(int protocol);

    static constexpr std::chrono::milliseconds kSilence{200};

private:
    void flush(FrameSplitter& splitter, LinkDirection direction, std::vector<DecodedFrame>& out);
    void decode(std::vector<LinkPiece>& pieces, LinkDirection direction, std::vector<DecodedFrame>& out);
    void checkEcho(DecodedFrame& f) const;
    void checkHead(DecodedFrame& f) const;
    void markLate(DecodedFrame& f) const;
    int64_t msSinceStart(Clock::time_point when) const;

    Clock::time_point start_;
    FrameSplitter tx_;
    FrameSplitter rx_;
    bool anyBlock_ = false;
    Clock::time_point lastBlock_{};
    Clock::time_point lastRx_{};
    ReplyContext context_;
    uint8_t requestHead_ = 0;
    uint8_t handshakeHead_ = 0;
    // Replies from here to the next request are a failed exchange's, late.
    bool lateReplies_ = false;
};

} // namespace vr52lq
