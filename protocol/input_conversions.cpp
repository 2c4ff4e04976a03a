/*
 * Converts text and numbers to bytes and step counts, and packs an index and a flag into one byte
 * and back.
 */
#include "input_conversions.h"

#include "decimal_text.h"
#include "hex_text.h"

namespace vr52lq {

uint8_t HexByte(std::string_view text)
{
    return static_cast<uint8_t>(HexTextToInt(text) & 0xFF);
}

int32_t RelayTimeCount(std::string_view msText)
{
    // Whole steps of 250 ms, rounded down but at least 1: 600 gives 2, 100 gives 1.
    const int32_t count = StrToInt(msText) / 250;
    return count <= 0 ? 1 : count;
}

SupplyDelayCheck CheckSupplyDelay(int32_t ms)
{
    if (ms % 100 != 0)
        return SupplyDelayCheck::NotMultipleOf100;
    if (ms > 2000)
        return SupplyDelayCheck::AboveMaximum;
    return SupplyDelayCheck::Ok;
}

uint8_t ProtocolByte(int index, bool sendAlways)
{
    // Bit 0x10 carries the flag: index 3 with sendAlways gives 0x13.
    return static_cast<uint8_t>((index | (sendAlways ? 0x10 : 0)) & 0xFF);
}

ProtocolChoice SplitProtocolByte(uint8_t value)
{
    const bool sendAlways = (value & 0x10) != 0;
    return {static_cast<int>(value & ~0x10 & 0xFF), sendAlways};
}

} // namespace vr52lq
