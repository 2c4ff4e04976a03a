/*
 * Turns typed text into setting values, gives the refusal message for those out of range, and
 * packs or splits the protocol byte.
 */
#include "text/input_conversions.h"

#include "text/decimal_text.h"
#include "text/hex_text.h"
#include "text/messages.h"

namespace vr52lq {

uint8_t HexByte(std::string_view text)
{
    return static_cast<uint8_t>(HexTextToInt(text) & 0xFF);
}

int32_t RelayTimeCount(std::string_view msText)
{
    // "999" gives 3, and "100" gives 0, which the next line raises to 1.
    const int32_t count = StrToInt(msText) / 250;
    return count <= 0 ? 1 : count;
}

const char* RelayTimeRefusal(int32_t count)
{
    return count > 255 ? msg::kRelayTimeTooLarge : nullptr;
}

const char* ReadTimeoutRefusal(int32_t seconds)
{
    return seconds < 0 || seconds > 255 ? msg::kTimeoutOutOfRange : nullptr;
}

const char* SupplyDelayRefusal(int32_t ms)
{
    // The remainder keeps its sign, so -50 is refused here as no multiple, while -100 passes on to
    // the last test.
    if (ms % 100 != 0)
        return msg::kDelayNotMultiple;
    if (ms > 2000)
        return msg::kDelayTooLarge;
    if (ms < 0)
        return msg::kDelayTooSmall;
    return nullptr;
}

const char* HeadAddressRefusal(uint64_t address)
{
    return address < 0x80 || address > 0x83 ? msg::kHeadAddressOutOfRange : nullptr;
}

uint8_t ProtocolByte(int index, bool sendAlways)
{
    // Index 2 with sendAlways gives 0x12, which SplitProtocolByte turns back into 2 and true.
    return static_cast<uint8_t>((index | (sendAlways ? 0x10 : 0)) & 0xFF);
}

ProtocolChoice SplitProtocolByte(uint8_t value)
{
    const bool sendAlways = (value & 0x10) != 0;
    return {static_cast<int>(value & ~0x10 & 0xFF), sendAlways};
}

} // namespace vr52lq
