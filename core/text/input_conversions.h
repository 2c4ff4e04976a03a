#pragma once
#include <cstdint>
#include <string_view>

// How the technician's typed values become what the reader is sent. The
// window and the command-line tool both convert through here.
namespace vr52lq {

// Low 8 bits of HexTextToInt (head address, facility code, active-tag bytes).
uint8_t HexByte(std::string_view text);

// Relay time in master mode: StrToInt(ms) / 250, truncated; 0 or less becomes 1.
// The log shows count * 250.
int32_t RelayTimeCount(std::string_view msText);

// The reader keeps each of these settings in one byte. A value it cannot hold
// is refused before the port is opened: the Refusal functions give the text
// to show, or nullptr when the value can be sent as it is.

// Counts above 255 (more than 63750 ms).
const char* RelayTimeRefusal(int32_t count);
// Seconds outside 0..255.
const char* ReadTimeoutRefusal(int32_t seconds);
// In this order: not a multiple of 100, above 2000, below 0.
const char* SupplyDelayRefusal(int32_t ms);
// A head answers to 0x80..0x83, the addresses the "Cabeça" list can reach;
// any other would leave it reachable only as "Genérica". The whole typed
// number (HexTextToInt) counts, so "180" is refused, not sent as 80.
const char* HeadAddressRefusal(uint64_t address);
inline int32_t SupplyDelayCount(int32_t ms) { return ms / 100; }

// Reader parameter 6: protocol index 0..2, bit 0x10 for "Enviar o tempo todo".
uint8_t ProtocolByte(int index, bool sendAlways);
struct ProtocolChoice {
    int index;
    bool sendAlways;
};
// Bit 0x10 gives sendAlways and is cleared; what is left is the index.
ProtocolChoice SplitProtocolByte(uint8_t value);

} // namespace vr52lq
