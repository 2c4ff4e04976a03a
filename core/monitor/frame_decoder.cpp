/*
 * Turns a piece already cut and classified by the splitter into a frame with its fields, meaning
 * and error flag. DecodePiece copies what the pieces have in common, then branches on the kind;
 * requests, replies and captured tags have helpers that read fixed offsets. Those helpers check no
 * sizes, so the piece must be as long as its kind and length byte imply. A checksum mismatch is
 * judged once, after the branch.
 */
#include "monitor/frame_decoder.h"

#include <numeric>

#include "exchange/reader_errors.h"
#include "monitor/command_names.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {
constexpr uint8_t kEtx = 0x03, kEot = 0x04, kFs = 0x1C;

// Adds the first `count` bytes and keeps the low eight bits of the total.
uint8_t sum(const std::vector<uint8_t>& bytes, std::size_t count)
{
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.begin() + static_cast<long>(count), 0u));
}

void decodeRequest(DecodedFrame& f)
{
    const auto& b = f.bytes;
    // Offsets follow from this byte: data starts at 6, then ETX, the sum and EOT. With length 2
    // the sum is at index 9 and the frame has 11 bytes.
    const std::size_t length = b[4];
    f.hasHead = true;
    f.head = b[1];
    f.command = b[3];
    f.length = static_cast<int>(length);
    f.data.assign(b.begin() + 6, b.begin() + 6 + static_cast<long>(length));
    f.hasChecksum = true;
    f.checksum = b[length + 7];
    f.expectedChecksum = sum(b, length + 7);
    f.meaning = RequestMeaning(f.command, f.data);
    // The reader checks the separators of a request; ours are never wrong,
    // but a tapped line may carry someone else's.
    if (b[5] != kFs || b[length + 6] != kEtx || b[length + 8] != kEot) {
        f.meaning += f.meaning.empty() ? "" : "; ";
        f.meaning += "separadores FS/ETX/EOT fora do lugar";
        f.error = true;
    }
}

void decodeReply(DecodedFrame& f, const ReplyContext& context)
{
    const auto& b = f.bytes;
    // A reply has no command byte, so its length sits one place earlier than in a request. For 255
    // the data takes 256 bytes, which puts the sum at index 262.
    const std::size_t length = b[3] == 255 ? 256 : b[3];
    f.hasHead = true;
    f.head = b[1];
    f.command = context.command;
    f.length = static_cast<int>(length);
    f.data.assign(b.begin() + 5, b.begin() + 5 + static_cast<long>(length));
    f.hasChecksum = true;
    f.checksum = b[length + 6];
    f.expectedChecksum = sum(b, length + 6);
    const ReplyReading reading = ReplyMeaning(context, f.data);
    f.meaning = reading.meaning;
    f.error = reading.refused;
}

void decodeCaptured(DecodedFrame& f)
{
    // The ten tag bytes start at index 1 for protocol 0 and at 6 otherwise, so the piece needs at
    // least 11 or 16 bytes.
    const std::size_t first = f.captureProtocol == 0 ? 1 : 6;
    f.data = f.bytes;
    f.meaning = TagMeaning(std::span(f.bytes).subspan(first, 10));
}

std::string cutMeaning(const DecodedFrame& f)
{
    return "quadro incompleto: " + std::to_string(f.bytes.size()) + " bytes e nada mais";
}

} // namespace

DecodedFrame DecodePiece(const LinkPiece& piece, LinkDirection direction, const ReplyContext& context)
{
    DecodedFrame f;
    f.ms = piece.ms;
    f.gapMs = piece.gapMs;
    f.direction = direction;
    f.kind = piece.kind;
    f.bytes = piece.bytes;
    f.captureProtocol = piece.captureProtocol;
    switch (piece.kind) {
    case FrameKind::Request: decodeRequest(f); break;
    case FrameKind::Reply: decodeReply(f, context); break;
    case FrameKind::CapturedTag: decodeCaptured(f); break;
    case FrameKind::Handshake:
        f.hasHead = true;
        f.head = f.bytes[0];
        // The expected echo is the address with its bits inverted: 80 waits for 7F.
        f.meaning = "espera " + ByteToHex(static_cast<uint8_t>(f.head ^ 0xFF)) + " de volta";
        break;
    case FrameKind::HandshakeEcho: f.meaning = "eco do handshake"; break;
    case FrameKind::Noise:
        f.meaning = "bytes fora de quadro";
        f.error = true;
        break;
    case FrameKind::Cut:
        // What came of the header still says whom the frame was from or to.
        f.hasHead = f.bytes.size() >= 2;
        f.head = f.hasHead ? f.bytes[1] : 0;
        f.meaning = cutMeaning(f);
        f.error = true;
        break;
    case FrameKind::Failure: break;
    }
    // This can only set the flag, so an error found in the branch stays. Pieces without a checksum
    // count as right here.
    if (!f.ChecksumRight())
        f.error = true;
    return f;
}

DecodedFrame FailureFrame(uint8_t err, int64_t ms, int64_t gapMs)
{
    DecodedFrame f;
    f.ms = ms;
    f.gapMs = gapMs;
    f.kind = FrameKind::Failure;
    f.err = err;
    f.meaning = "falha: byERR = " + ByteToHex(err) + " (" + ReaderErrorText(err) + ")";
    f.error = true;
    return f;
}

} // namespace vr52lq
