/*
 * Cuts one direction's byte stream into frames, one byte at a time, keeping the unfinished part
 * between calls. A start byte opens frame_, and each later byte asks expectedSize whether the
 * total length is known; on reaching it the frame is handed out. Bytes outside a frame gather in
 * noise_, which is handed out before a new frame starts, so pieces keep the order of the line and
 * the two buffers never hold bytes together. Lone handshake bytes and their echoes bypass this
 * path.
 */
#include "monitor/frame_splitter.h"

#include <algorithm>
#include <utility>

namespace vr52lq {
namespace {
constexpr uint8_t kStx = 0x02, kFs = 0x1C, kRs = 0x1E;
constexpr long kRequestOverhead = 9, kReplyOverhead = 8;
constexpr long kCapturedSize0 = 14, kCapturedSize12 = 23;

bool isHexDigit(uint8_t b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F');
}
} // namespace

void FrameSplitter::Push(std::span<const uint8_t> block, int64_t ms, int64_t gapMs, std::vector<LinkPiece>& out)
{
    // A handshake byte is recognised only by arriving alone, with no frame open. On the read side
    // it must also be expected, otherwise it is noise; a tapped line never takes this branch.
    const bool lone = block.size() == 1 && frame_.bytes.empty() && block[0] != kStx;
    if (lone && (mode_ == Mode::Tx || (mode_ == Mode::Rx && expectEcho_))) {
        flushNoise(out);
        const FrameKind kind = mode_ == Mode::Tx ? FrameKind::Handshake : FrameKind::HandshakeEcho;
        out.push_back({kind, {block[0]}, ms, gapMs, -1});
        expectEcho_ = false;
        return;
    }
    // The echo must be the very next block read; any other block ends the wait.
    if (!block.empty())
        expectEcho_ = false;
    for (uint8_t byte : block)
        take(byte, ms, gapMs, out);
}

void FrameSplitter::Flush(std::vector<LinkPiece>& out)
{
    expectEcho_ = false;
    flushNoise(out);
    // A complete frame leaves in take at once, so whatever is still here is unfinished.
    if (!frame_.bytes.empty()) {
        frame_.kind = FrameKind::Cut;
        out.push_back(std::move(frame_));
        frame_ = {};
    }
}

void FrameSplitter::flushNoise(std::vector<LinkPiece>& out)
{
    if (noise_.bytes.empty())
        return;
    out.push_back(std::move(noise_));
    noise_ = {};
}

void FrameSplitter::take(uint8_t byte, int64_t ms, int64_t gapMs, std::vector<LinkPiece>& out)
{
    if (frame_.bytes.empty()) {
        startFrame(byte, ms, gapMs, out);
        return;
    }
    frame_.bytes.push_back(byte);
    FrameKind kind = FrameKind::Cut;
    int protocol = -1;
    const long size = expectedSize(kind, protocol);
    // Only Tx mode gets here, at the third byte. For 02 02 41 the first 02 becomes noise, while
    // the second opens a new frame that 41 joins.
    if (size < 0) {
        // Not a frame after all: its STX is noise, and the bytes after it are
        // looked at again, since one of them may start the real frame.
        std::vector<uint8_t> rest(frame_.bytes.begin() + 1, frame_.bytes.end());
        const LinkPiece started = std::move(frame_);
        frame_ = {};
        if (noise_.bytes.empty())
            noise_ = {FrameKind::Noise, {}, started.ms, started.gapMs, -1};
        noise_.bytes.push_back(kStx);
        for (uint8_t b : rest)
            take(b, ms, gapMs, out);
        return;
    }
    if (size > 0 && static_cast<long>(frame_.bytes.size()) == size) {
        frame_.kind = kind;
        frame_.captureProtocol = protocol;
        out.push_back(std::move(frame_));
        frame_ = {};
    }
}

void FrameSplitter::startFrame(uint8_t byte, int64_t ms, int64_t gapMs, std::vector<LinkPiece>& out)
{
    if (byte == kStx) {
        flushNoise(out);
        frame_ = {FrameKind::Cut, {byte}, ms, gapMs, -1};
        return;
    }
    if (noise_.bytes.empty())
        noise_ = {FrameKind::Noise, {}, ms, gapMs, -1};
    noise_.bytes.push_back(byte);
}

// Relies on being called after each byte. The outputs count only when the result is positive.
long FrameSplitter::expectedSize(FrameKind& kind, int& protocol) const
{
    const auto& f = frame_.bytes;
    if (f.size() < 3)
        return 0;
    const bool rs = f[2] == kRs;
    // The terminal writes only requests, whose third byte is RS, so anything else cannot be a
    // frame.
    if (mode_ == Mode::Tx && !rs)
        return -1;
    if (!rs) {
        kind = FrameKind::CapturedTag;
        return capturedSize(protocol);
    }
    bool request = mode_ == Mode::Tx;
    if (mode_ == Mode::Line) {
        // A request has its command letter at byte 3 and FS at byte 5; the
        // shortest reply is 8 bytes, so 6 bytes always tell them apart.
        if (f.size() < 6)
            return 0;
        request = f[5] == kFs && f[3] >= 'A' && f[3] <= 'Z';
    }
    if (request) {
        kind = FrameKind::Request;
        // The length byte counts only the data: a value of 2 makes a request of 11 bytes.
        return f.size() < 5 ? 0 : f[4] + kRequestOverhead;
    }
    if (f.size() < 4)
        return 0;
    kind = FrameKind::Reply;
    // A length byte of 255 stands for 256, giving a frame of 264 bytes; 254 gives 262.
    return (f[3] == 255 ? 256 : f[3]) + kReplyOverhead;
}

long FrameSplitter::capturedSize(int& protocol) const
{
    if (captureProtocol_ == 0 || captureProtocol_ == 1 || captureProtocol_ == 2) {
        protocol = captureProtocol_ == 0 ? 0 : 12;
        return protocol == 0 ? kCapturedSize0 : kCapturedSize12;
    }
    const auto& f = frame_.bytes;
    // Guessing needs bytes 1 to 10, which arrive before the shorter size of 14 is reached, so
    // waiting cannot overrun the frame.
    if (f.size() < 11)
        return 0;
    const bool tagFirst = std::all_of(f.begin() + 1, f.begin() + 11, isHexDigit);
    protocol = tagFirst ? 0 : 12;
    return tagFirst ? kCapturedSize0 : kCapturedSize12;
}

} // namespace vr52lq
