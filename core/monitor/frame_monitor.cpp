/*
 * Turns the link's trace events into monitor lines. Blocks go into one splitter for each
 * direction, and the pieces that come out pass through decode, which reads them and keeps what
 * later pieces depend on: the last request, the last handshake and whether replies are late.
 * Pieces must therefore be decoded in line order, or replies are explained by the wrong request.
 * Flushes push out unfinished bytes when an event, a short read or silence shows that the rest is
 * not coming.
 */
#include "monitor/frame_monitor.h"

#include "monitor/frame_decoder.h"
#include "text/hex_text.h"

namespace vr52lq {

FrameMonitor::FrameMonitor(Clock::time_point start, bool tappedLink)
    : start_(start), tx_(FrameSplitter::Mode::Tx), rx_(tappedLink ? FrameSplitter::Mode::Line : FrameSplitter::Mode::Rx)
{
}

void FrameMonitor::SetCaptureProtocol(int protocol)
{
    rx_.SetCaptureProtocol(protocol);
}

int64_t FrameMonitor::msSinceStart(Clock::time_point when) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(when - start_).count();
}

std::vector<DecodedFrame> FrameMonitor::Feed(const TraceEvent& event)
{
    switch (event.kind) {
    case TraceKind::Write: return FeedBlock(LinkDirection::Tx, event.bytes, event.when, event.ok);
    case TraceKind::Read: return FeedBlock(LinkDirection::Rx, event.bytes, event.when, event.ok);
    case TraceKind::Failure: {
        // What was left halfway is listed before the failure that ended it.
        std::vector<DecodedFrame> out = Flush();
        // Both times are cut to whole milliseconds before subtracting, so the gap agrees with the
        // times shown: blocks at 10.6 and 12.4 ms show 10 and 12, gap 2.
        const int64_t gap = anyBlock_ ? msSinceStart(event.when) - msSinceStart(lastBlock_) : 0;
        out.push_back(FailureFrame(event.err, msSinceStart(event.when), gap));
        return out;
    }
    case TraceKind::CaptureProtocol: SetCaptureProtocol(event.protocol); return {};
    // The mark lasts until the next request is decoded. The context stays as it was, so a late
    // reply is still explained by the request before it.
    case TraceKind::LateReplyWait: lateReplies_ = true; return Flush();
    default:
        // Open, close and purges end whatever was left halfway: those bytes
        // will never be read.
        return Flush();
    }
}

std::vector<DecodedFrame> FrameMonitor::FeedBlock(LinkDirection direction, std::span<const uint8_t> bytes,
                                                  Clock::time_point when, bool ok)
{
    std::vector<DecodedFrame> out;
    const bool tx = direction == LinkDirection::Tx;
    // A request written ends the wait for the previous reply.
    if (tx && !bytes.empty())
        flush(rx_, LinkDirection::Rx, out);
    if (!bytes.empty()) {
        const int64_t gap = anyBlock_ ? msSinceStart(when) - msSinceStart(lastBlock_) : 0;
        anyBlock_ = true;
        lastBlock_ = when;
        // Idle measures silence from the last received block alone; a write does not extend it.
        if (!tx)
            lastRx_ = when;
        std::vector<LinkPiece> pieces;
        (tx ? tx_ : rx_).Push(bytes, msSinceStart(when), gap, pieces);
        decode(pieces, direction, out);
    }
    // A short read: the rest did not come in time, and the reader of the
    // line gave up on it.
    if (!tx && !ok)
        flush(rx_, LinkDirection::Rx, out);
    return out;
}

std::vector<DecodedFrame> FrameMonitor::Idle(Clock::time_point now)
{
    std::vector<DecodedFrame> out;
    if (rx_.Pending() && now - lastRx_ > kSilence)
        flush(rx_, LinkDirection::Rx, out);
    return out;
}

std::vector<DecodedFrame> FrameMonitor::Flush()
{
    std::vector<DecodedFrame> out;
    flush(tx_, LinkDirection::Tx, out);
    flush(rx_, LinkDirection::Rx, out);
    return out;
}

void FrameMonitor::flush(FrameSplitter& splitter, LinkDirection direction, std::vector<DecodedFrame>& out)
{
    std::vector<LinkPiece> pieces;
    splitter.Flush(pieces);
    decode(pieces, direction, out);
}

void FrameMonitor::decode(std::vector<LinkPiece>& pieces, LinkDirection direction, std::vector<DecodedFrame>& out)
{
    for (const LinkPiece& piece : pieces) {
        // Decoding comes before the updates below, so the first reply to a request is read with
        // index 0.
        DecodedFrame f = DecodePiece(piece, direction, context_);
        switch (f.kind) {
        case FrameKind::Handshake:
            // The echo is checked against this head, and the receiving splitter is told to expect
            // it.
            handshakeHead_ = f.head;
            rx_.ExpectEcho();
            break;
        case FrameKind::HandshakeEcho: checkEcho(f); break;
        case FrameKind::Request:
            context_ = {f.command, f.data, 0};
            requestHead_ = f.head;
            lateReplies_ = false;
            break;
        case FrameKind::Reply:
            // Both checks put their words in front of the meaning, so the late mark, added second,
            // comes first on the line.
            checkHead(f);
            markLate(f);
            ++context_.index;
            break;
        case FrameKind::Cut:
            // A piece cut before its head address has nothing to compare.
            if (direction == LinkDirection::Rx && f.hasHead)
                checkHead(f);
            break;
        default: break;
        }
        out.push_back(std::move(f));
    }
}

void FrameMonitor::checkEcho(DecodedFrame& f) const
{
    // The echo is the address with every bit inverted: 0x80 is answered by 0x7F.
    const auto expected = static_cast<uint8_t>(handshakeHead_ ^ 0xFF);
    if (f.bytes[0] == expected) {
        f.meaning = "eco certo do handshake " + ByteToHex(handshakeHead_);
        return;
    }
    f.meaning = "eco errado do handshake " + ByteToHex(handshakeHead_) + ", deveria ser " + ByteToHex(expected);
    f.error = true;
}

void FrameMonitor::markLate(DecodedFrame& f) const
{
    if (!lateReplies_)
        return;
    f.meaning = "atrasada, descartada" + (f.meaning.empty() ? std::string() : "; " + f.meaning);
    f.error = true;
}

void FrameMonitor::checkHead(DecodedFrame& f) const
{
    // Until a request has been seen there is no head to compare with, so the reply passes
    // unmarked.
    if (context_.command == 0 || f.head == requestHead_)
        return;
    f.meaning = "veio de outra cabeça (pedida " + ByteToHex(requestHead_) + ")" + (f.meaning.empty() ? "" : "; ")
        + f.meaning;
    f.error = true;
}

} // namespace vr52lq
