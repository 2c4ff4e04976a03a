// StrToInt against a plain reading: a sign, then one or more decimal digits,
// within the signed 32-bit range.
#include <limits>
#include <optional>

#include "fuzz_check.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"

namespace {
// The sign is taken off once, so "+-5" fails at the second sign and a lone "-" fails as empty.
std::optional<int64_t> referenceValue(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // A long run of digits would overflow int64_t without the cap. Further digits never bring
        // a capped value back into range.
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 40); // saturates far past the range
    }
    // The sign goes on before the range test, so "-2147483648" passes and "2147483648" does not.
    value = negative ? -value : value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<int64_t> got;
    try {
        got = vr52lq::StrToInt(text);
    } catch (const vr52lq::ConversionError& e) {
        // what() ends at its first NUL, so a text holding one cannot be looked for whole.
        FUZZ_CHECK(std::string_view(e.what()).find(text) != std::string_view::npos || text.find('\0') != text.npos);
    }
    // A refusal leaves `got` empty, which has to match an empty reference.
    FUZZ_CHECK(got == referenceValue(text));
    return 0;
}
