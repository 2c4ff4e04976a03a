#include "reader/captured_tag.h"

#include <algorithm>
#include <array>
#include <span>

#include "exchange/frame_exchange.h"
#include "exchange/frame_format.h"
#include "link/deadline.h"
#include "link/serial_link.h"
#include "link/trace.h"

namespace vr52lq {
namespace {
constexpr uint32_t kTailLimitMs = 5000;
// After STX, the head address, RS and the length byte tell a reply.
constexpr int32_t kReplyHeaderRest = 3;
// A reply announces its data length; it has seven bytes around it after STX.
constexpr int32_t kReplyFrame = 7;

enum class Tail { Frame, Reply, Cut };

// Waits until `n` bytes are queued. Fails once the deadline is exceeded
// (also when the last of them just made it) and at once when the link can
// no longer deliver them; what did arrive stays queued either way.
bool waitForQueued(int32_t n, const Deadline& deadline)
{
    for (;;) {
        if (deadline.Exceeded())
            return false;
        const int32_t queued = WaitInputQueue(n, deadline.LeftMs() + 1);
        if (deadline.Exceeded())
            return false;
        if (queued >= n)
            return true;
        if (!LinkUsable())
            return false;
    }
}

// The `length` bytes queued after STX are a whole reply to this terminal:
// its header names this head and its checksum holds, which no tag frame's
// text does.
bool queuedReply(int32_t length)
{
    std::array<uint8_t, 260> reply{STX};
    PeekInput(&reply[1], length);
    return CheckReply(std::span(reply.data(), static_cast<std::size_t>(length) + 1), HeadAddress) == kErrNone;
}

// Waits for the `n` bytes after STX, or for a reply no longer than them.
Tail awaitTail(int32_t n, int32_t& replyLength)
{
    const Deadline deadline = Deadline::In(kTailLimitMs);
    if (!waitForQueued(std::min(kReplyHeaderRest, n), deadline))
        return Tail::Cut;
    std::array<uint8_t, kReplyHeaderRest> header{};
    PeekInput(header.data(), kReplyHeaderRest);
    if (header[1] == RS) {
        const int32_t length = ReplyDataLength(header[2]) + kReplyFrame;
        if (length <= n && waitForQueued(length, deadline) && queuedReply(length)) {
            replyLength = length;
            return Tail::Reply;
        }
    }
    return waitForQueued(n, deadline) ? Tail::Frame : Tail::Cut;
}

CaptureRead readFrame(uint8_t protocol)
{
    int32_t got = 0;
    if (!ReadPort(1, &ReplyBuffer[0], got))
        return CaptureMiss::Silence;
    // A byte other than STX is dropped: one byte per call until the stream
    // meets the start of a frame again.
    if (ReplyBuffer[0] != STX)
        return CaptureMiss::Noise;
    const int32_t n = CapturedFrameLength(protocol) - 1;
    int32_t replyLength = 0;
    const Tail tail = awaitTail(n, replyLength);
    if (tail == Tail::Reply) {
        ReadPort(replyLength, &ReplyBuffer[0], got);
        return CaptureMiss::Reply;
    }
    if (tail == Tail::Cut || !ReadPort(n, &ReplyBuffer[0], got)) {
        TraceFailure(kErrBadFrame);
        return CaptureMiss::Cut;
    }
    // The receive area holds the frame without its STX.
    Win1252Text bytes(1, static_cast<char>(STX));
    bytes.append(reinterpret_cast<const char*>(&ReplyBuffer[0]), static_cast<std::size_t>(n));
    return CutCapturedFrame(protocol, std::move(bytes));
}
} // namespace

bool ReadCapturedTag(uint8_t protocol, CaptureRead& read, uint8_t& err)
{
    read = readFrame(protocol);
    if (const CaptureMiss* miss = std::get_if<CaptureMiss>(&read)) {
        err = *miss == CaptureMiss::Silence ? kErrNoFrame : kErrBadFrame;
        return false;
    }
    err = kErrNone;
    return true;
}

bool ReadCapturedTag(uint8_t protocol, Win1252Text& frameText, Win1252Text& tagText, int32_t& tagValue,
                     uint8_t& err)
{
    frameText.clear();
    tagText.clear();
    tagValue = 0;
    CaptureRead read;
    if (!ReadCapturedTag(protocol, read, err))
        return false;
    const CapturedFrame& frame = std::get<CapturedFrame>(read);
    tagText = frame.Tag();
    tagValue = frame.value;
    frameText = frame.bytes;
    return true;
}

} // namespace vr52lq
