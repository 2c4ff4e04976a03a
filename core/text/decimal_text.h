#pragma once
#include <cstdint>
#include <string_view>

namespace vr52lq {

// The decimal text-to-integer conversion every caller uses for typed numbers:
// an optional sign followed by decimal digits, within the signed 32-bit range.
// Anything else (empty text, blanks, letters, overflow) throws ConversionError
// naming the text.
int32_t StrToInt(std::string_view text);

} // namespace vr52lq
