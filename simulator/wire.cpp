/*
 * Checks request frames, builds reply frames and turns text or bytes into data for them. Both
 * directions use the same checksum: the low byte of the sum of everything from STX through ETX.
 */
#include "wire.h"

namespace vr52sim::wire {

uint8_t Sum(const uint8_t* bytes, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

std::optional<Request> ParseRequest(const Bytes& frame)
{
    // Must come first: the length byte at index 4 is read next, and a shorter frame might not have
    // one.
    if (frame.size() < kRequestOverhead)
        return std::nullopt;
    const std::size_t length = frame[4];
    if (frame.size() != length + kRequestOverhead)
        return std::nullopt;
    // With length 2 the frame has 11 bytes: data at 6 and 7, ETX at 8, checksum at 9 and EOT at
    // 10.
    const bool layout = frame[0] == kStx && frame[2] == kRs && frame[5] == kFs
        && frame[length + 6] == kEtx && frame[length + 8] == kEot;
    if (!layout || Sum(frame.data(), length + 7) != frame[length + 7])
        return std::nullopt;
    return Request{frame[1], frame[3], Bytes(frame.begin() + 6, frame.begin() + 6 + length)};
}

Bytes ReplyFrame(uint8_t address, Bytes data)
{
    if (data.size() >= 255)
        data.resize(kLargestReplyData, ' ');
    // By now the size is at most 254 or exactly 256. Without the special case, 256 would be cast
    // to 0 and announce an empty reply.
    const auto lengthByte = static_cast<uint8_t>(data.size() == kLargestReplyData ? 255 : data.size());
    Bytes frame{kStx, address, kRs, lengthByte, kFs};
    frame.reserve(data.size() + 8); // also spares GCC 12 at -O2 a false -Warray-bounds on the insert
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(kEtx);
    // The sum is taken before the push, so it covers STX through ETX and not itself.
    frame.push_back(Sum(frame.data(), frame.size()));
    frame.push_back(kEot);
    return frame;
}

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes HexText(const uint8_t* bytes, std::size_t count)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Bytes text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(static_cast<uint8_t>(kDigits[bytes[i] >> 4]));
        text.push_back(static_cast<uint8_t>(kDigits[bytes[i] & 0x0F]));
    }
    return text;
}

} // namespace vr52sim::wire
