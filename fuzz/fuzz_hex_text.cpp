// HexTextToInt and ByteToHex against a plain digit count and fold.
#include <string>

#include "fuzz_check.h"
#include "text/conversion_error.h"
#include "text/hex_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Characters that are not upper-case digits are skipped, not refused: "1G2" counts two digits
    // and folds to 0x12.
    std::size_t digits = 0;
    for (uint8_t c : text)
        digits += reference::HexDigit(c) >= 0;

    bool refused = false;
    uint64_t value = 0;
    try {
        value = vr52lq::HexTextToInt(text);
    } catch (const vr52lq::ConversionError&) {
        refused = true;
    }
    // Sixteen digits are refused even when leading zeros would keep the value small.
    FUZZ_CHECK(refused == (digits >= 16));
    if (!refused)
        FUZZ_CHECK(value == reference::Hex(text));

    for (std::size_t i = 0; i < size && i < 4; ++i) {
        const std::string hex = vr52lq::ByteToHex(data[i]);
        // HexDigit gives -1 for lower case, so "0a" for byte 10 would fail here.
        FUZZ_CHECK(hex.size() == 2 && reference::HexDigit(hex[0]) >= 0 && reference::HexDigit(hex[1]) >= 0);
        FUZZ_CHECK(reference::Hex(hex) == data[i]);
    }
    return 0;
}
