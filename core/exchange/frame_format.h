#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The request and reply frames of the reader's slave protocol as pure
// functions of their bytes: no port, no module state.
namespace vr52lq {

inline constexpr uint8_t STX = 0x02, ETX = 0x03, EOT = 0x04, FS = 0x1C, RS = 0x1E;

// The sum of all bytes modulo 256.
uint8_t FrameChecksum(std::span<const uint8_t> bytes);

// The L + 9 request bytes for `head` from a command block (byte 0 the data
// length L, byte 1 the command letter, bytes 2..L+1 the data; the block must
// hold L + 2 bytes): STX, head, RS, command, L, FS, data, ETX, checksum of
// STX..ETX, EOT.
std::vector<uint8_t> BuildRequestFrame(uint8_t head, std::span<const uint8_t> commandBlock);

// Data length announced by a reply header byte: 0..254 as they are, 255 as 256.
int32_t ReplyDataLength(uint8_t lengthByte);

// The byERR code of a reply header (at least 4 bytes): 6 without STX in byte
// 0 or RS in byte 2, 5 when byte 1 names another head, 0 when it passes.
uint8_t CheckReplyHeader(std::span<const uint8_t> header, uint8_t head);

// The byERR code of a whole reply as received, in the order the exchange
// finds it: 7 fewer than 4 bytes, 6 or 5 a bad header, 4 fewer than the
// announced R + 8 bytes, 8 a checksum (byte R+6, the sum of bytes 0..R+5)
// that does not match, 0 a good reply. Bytes past R + 8 are not looked at.
uint8_t CheckReply(std::span<const uint8_t> frame, uint8_t head);

} // namespace vr52lq
