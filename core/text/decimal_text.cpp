/*
 * Converts signed decimal text digit by digit, sending every refusal through one lambda that
 * throws.
 */
#include "text/decimal_text.h"

#include <limits>
#include <string>

#include "text/conversion_error.h"

namespace vr52lq {

int32_t StrToInt(std::string_view text)
{
    const auto refuse = [&]() -> int32_t {
        throw ConversionError("'" + std::string(text) + "' não é um número inteiro válido");
    };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return refuse();
    // Accumulate as a negative number so that INT32_MIN fits on the way.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return refuse();
        value = value * 10 + (c - '0');
        // The value is still a positive magnitude here. 2147483648 is let through for the sake of
        // "-2147483648", and checking at each digit keeps long texts from overflowing int64_t.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return refuse();
    }
    if (negative)
        value = -value;
    // Without a minus sign, 2147483648 is refused here.
    if (value > std::numeric_limits<int32_t>::max())
        return refuse();
    return static_cast<int32_t>(value);
}

} // namespace vr52lq
