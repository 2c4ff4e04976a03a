#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace vr52lq {

// Data of the "W" request: bit count, control byte, the data bytes the bit
// count takes, check byte. Throws ConversionError when the bit count calls
// for more data bytes than `data` holds.
std::vector<uint8_t> PackActiveTagRequest(uint8_t antenna, uint8_t responseTime, uint8_t instruction,
                                          uint8_t bitCount, std::span<const uint8_t> data);

uint8_t ActiveTagControlByte(uint8_t antenna, uint8_t responseTime, uint8_t instruction);

// Sends one radio packet through the reader (DiscardStaleInput, SendFrame,
// ReceiveReply; ReplyBuffer is not cleared) and decodes the tag's answer into `answer` (zeroed first; at least
// 8 bytes, 128 for instruction 0). True with err 0x20 when the tag answered
// "ERRO". Throws ConversionError, with nothing sent, for a bit count that
// needs more data than given or an answer area that is too small.
bool CmdActiveTag(uint8_t antenna, uint8_t responseTime, uint8_t instruction, uint8_t bitCount,
                  std::span<const uint8_t> data, std::span<uint8_t> answer, uint8_t& err);

} // namespace vr52lq
