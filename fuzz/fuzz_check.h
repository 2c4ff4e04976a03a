#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// A result that differs from the reference ends the run as a crash would, so
// that the fuzzer keeps the input that showed it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "mismatch: %s (%s:%d)\n", #condition, __FILE__, __LINE__);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace reference {

// The value of one upper-case hexadecimal digit, or -1.
inline int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hex text as the terminal reads it, for texts of fewer than 16 digits.
inline uint64_t Hex(std::string_view text)
{
    uint64_t value = 0;
    for (char c : text)
        if (const int d = HexDigit(static_cast<uint8_t>(c)); d >= 0)
            value = value * 16 + static_cast<uint64_t>(d);
    return value;
}

} // namespace reference

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
