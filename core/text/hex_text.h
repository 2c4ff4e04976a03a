#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vr52lq {

// Reads the upper-case hexadecimal digits of `text` ('0'-'9', 'A'-'F') as one
// base-16 number, most significant first; every other byte is skipped.
// No digit gives 0. Sixteen or more accepted digits (leading zeros count)
// throw ConversionError and give no value: at most 15 digits convert.
uint64_t HexTextToInt(std::string_view text);

// Two upper-case hexadecimal digits with a leading zero: 0 -> "00", 10 -> "0A".
std::string ByteToHex(uint8_t value);

} // namespace vr52lq
