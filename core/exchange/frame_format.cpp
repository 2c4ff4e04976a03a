/*
 * Builds request frames and checks replies. A reply is judged in stages, header, then length, then
 * checksum, and the first stage that fails decides the code returned.
 */
#include "exchange/frame_format.h"

#include <algorithm>
#include <numeric>

#include "exchange/reader_errors.h"

namespace vr52lq {

uint8_t FrameChecksum(std::span<const uint8_t> bytes)
{
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

std::vector<uint8_t> BuildRequestFrame(uint8_t head, std::span<const uint8_t> commandBlock)
{
    const uint8_t length = commandBlock[0];
    // Six bytes precede the data and three follow it: with L = 2 the frame has 11 bytes, ETX at 8,
    // checksum at 9 and EOT at 10.
    std::vector<uint8_t> frame(length + 9u, 0);
    frame[0] = STX;
    frame[1] = head;
    frame[2] = RS;
    frame[3] = commandBlock[1];
    frame[4] = length;
    frame[5] = FS;
    std::copy_n(commandBlock.begin() + 2, length, frame.begin() + 6);
    frame[length + 6u] = ETX;
    // The last two bytes are still zero here, so the sum covers STX to ETX.
    frame[length + 7u] = FrameChecksum(frame);
    frame[length + 8u] = EOT;
    return frame;
}

int32_t ReplyDataLength(uint8_t lengthByte)
{
    return lengthByte == 255 ? 256 : lengthByte;
}

uint8_t CheckReplyHeader(std::span<const uint8_t> header, uint8_t head)
{
    if (header[0] != STX || header[2] != RS)
        return kErrHeader;
    return header[1] == head ? kErrNone : kErrHead;
}

uint8_t CheckReply(std::span<const uint8_t> frame, uint8_t head)
{
    if (frame.size() < 4)
        return kErrNoReply;
    if (const uint8_t code = CheckReplyHeader(frame, head); code != kErrNone)
        return code;
    const auto length = static_cast<std::size_t>(ReplyDataLength(frame[3]));
    if (frame.size() < length + 8)
        return kErrBody;
    // With R = 2 the sum covers bytes 0 to 7 and is compared with byte 8 of a 10-byte reply.
    return FrameChecksum(frame.first(length + 6)) == frame[length + 6] ? kErrNone : kErrChecksum;
}

} // namespace vr52lq
