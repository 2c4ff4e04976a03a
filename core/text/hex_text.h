#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Hexadecimal digits, the one decoder of the core and the tool: the reader's
// texts (upper case only), and what people type or files hold (either case).
namespace vr52lq {

// Which letters count as digits: the reader sends upper case only; a person,
// a profile or a settings file may write either.
enum class HexCase { Upper, Either };

// The value of one digit ('0'-'9', 'A'-'F', and 'a'-'f' for Either); -1 for
// any other byte.
int HexDigitValue(char c, HexCase accepted = HexCase::Upper);

// Reads the upper-case hexadecimal digits of `text` ('0'-'9', 'A'-'F') as one
// base-16 number, most significant first; every other byte is skipped.
// No digit gives 0. Sixteen or more accepted digits (leading zeros count)
// throw ConversionError and give no value: at most 15 digits convert.
uint64_t HexTextToInt(std::string_view text);

// The number `text` writes with one to `mostDigits` (at most 8) digits and
// nothing else; nullopt for an empty or longer text or any other byte.
std::optional<uint32_t> HexDigitsValue(std::string_view text, std::size_t mostDigits, HexCase accepted);

// Two upper-case hexadecimal digits with a leading zero: 0 -> "00", 10 -> "0A".
std::string ByteToHex(uint8_t value);

// Two upper-case digits a byte: HexBytes({0x4F, 0x4B}, " ") is "4F 4B".
std::string HexBytes(std::span<const uint8_t> bytes, std::string_view separator = "");

} // namespace vr52lq
