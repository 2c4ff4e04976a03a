#include "text/hex_text.h"

#include "text/conversion_error.h"

namespace vr52lq {
namespace {
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower case, blanks and every other byte are not digits
}
} // namespace

uint64_t HexTextToInt(std::string_view text)
{
    // Fifteen digits (60 bits) is the documented limit: callers rely on longer
    // texts failing rather than wrapping.
    constexpr int kMaxDigits = 15;
    uint64_t value = 0;
    int digits = 0;
    for (char c : text) {
        const int d = digitValue(c);
        if (d < 0)
            continue;
        if (++digits > kMaxDigits)
            throw ConversionError("Operação de ponto flutuante inválida: o texto tem mais de 15 dígitos "
                                  "hexadecimais");
        value = (value << 4) | static_cast<uint64_t>(d);
    }
    return value;
}

std::string ByteToHex(uint8_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

} // namespace vr52lq
