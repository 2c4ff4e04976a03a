/*
 * Converts between hexadecimal text and numbers or bytes. Both parsers ask HexDigitValue about
 * each character and shift the value four bits per digit; HexTextToInt skips what is not a digit,
 * while HexDigitsValue refuses the whole text. In the other direction HexBytes builds on
 * ByteToHex.
 */
#include "text/hex_text.h"

#include "text/conversion_error.h"

namespace vr52lq {

int HexDigitValue(char c, HexCase accepted)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (accepted == HexCase::Either && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // blanks and every other byte are not digits
}

uint64_t HexTextToInt(std::string_view text)
{
    // Fifteen digits (60 bits) is the documented limit: callers rely on longer
    // texts failing rather than wrapping.
    constexpr int kMaxDigits = 15;
    uint64_t value = 0;
    int digits = 0;
    for (char c : text) {
        const int d = HexDigitValue(c);
        if (d < 0)
            continue; // lower case too: the reader's texts have none
        // Counted before the shift, so a sixteenth digit throws while the value still fits 60
        // bits.
        if (++digits > kMaxDigits)
            throw ConversionError("Operação de ponto flutuante inválida: o texto tem mais de 15 dígitos "
                                  "hexadecimais");
        value = (value << 4) | static_cast<uint64_t>(d);
    }
    return value;
}

std::optional<uint32_t> HexDigitsValue(std::string_view text, std::size_t mostDigits, HexCase accepted)
{
    constexpr std::size_t kMostFitting = 8; // 32 bits
    // Both limits hold, so a mostDigits above 8 cannot let the shifts below lose bits. "1F" passes
    // and gives 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > mostDigits || text.size() > kMostFitting)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c, accepted);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

std::string ByteToHex(uint8_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high half comes first: 0x4B gives indexes 4 and 11, so "4B".
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string HexBytes(std::span<const uint8_t> bytes, std::string_view separator)
{
    std::string text;
    // Counts one separator more than is written, which is enough room for the whole text.
    text.reserve(bytes.size() * (2 + separator.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            text += separator;
        text += ByteToHex(bytes[i]);
    }
    return text;
}

} // namespace vr52lq
