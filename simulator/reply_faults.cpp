/*
 * Builds the reply frame for a request and spoils it in the one way the fault names. Faults of the
 * content change the data before the frame is built; the rest alter the finished bytes or set a
 * hold for the sender.
 */
#include "reply_faults.h"

namespace vr52sim {
namespace {

constexpr std::size_t kHeaderSize = 4; // STX, address, RS, length
constexpr std::chrono::milliseconds kPauseInside{400};
// Past the host's 5 s of header attempts (about 6 s in all).
constexpr std::chrono::milliseconds kLateReply{7000};

uint8_t OtherHead(uint8_t address)
{
    return address == 0x81 ? 0x80 : 0x81;
}

} // namespace

std::optional<Transmission> ShapeReply(uint8_t address, wire::Bytes data, Fault fault)
{
    if (fault == Fault::Silence)
        return std::nullopt;
    if (fault == Fault::Reply256)
        data.resize(wire::kLargestReplyData, '0');
    if (fault == Fault::EmptyReply)
        data.clear();
    Transmission reply{wire::ReplyFrame(fault == Fault::WrongHead ? OtherHead(address) : address, std::move(data))};
    wire::Bytes& frame = reply.bytes;
    switch (fault) {
    case Fault::WrongStx:
        frame[0] = 0x06;
        break;
    case Fault::WrongRs:
        frame[2] = 0x1D;
        break;
    case Fault::BadChecksum:
        // Adding one to a byte makes it differ whatever it was, as 0xFF wraps to 0x00.
        ++frame[frame.size() - 2];
        break;
    case Fault::CutShort:
        frame.resize(frame.size() / 2);
        break;
    case Fault::PauseInside:
        // A 10-byte frame is held at 4 + 6 / 2 = 7.
        reply.holdAt = kHeaderSize + (frame.size() - kHeaderSize) / 2;
        reply.hold = kPauseInside;
        break;
    case Fault::LateReply:
        reply.holdAt = 0;
        reply.hold = kLateReply;
        break;
    case Fault::DuplicateReply: {
        // Copied first, because a vector may not insert a range of itself.
        const wire::Bytes once = frame;
        frame.insert(frame.end(), once.begin(), once.end());
        break;
    }
    default:
        break;
    }
    return reply;
}

} // namespace vr52sim
