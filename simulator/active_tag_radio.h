#pragma once
#include "simulated_reader.h"
#include "wire.h"

namespace vr52sim {

// Passes one radio packet (the data of a "W" request: bit count, control
// byte, data bytes, check) to the emulated active tag and gives the tag's
// answer: hexadecimal text, or "ERRO" when the tag did not carry it out.
wire::Bytes RunActiveTagPacket(ActiveTagState& tag, const wire::Bytes& packet);

// The check nibble (in the high nibble) over the control byte and data bytes.
uint8_t PacketCheck(uint8_t control, const uint8_t* data, std::size_t count);

} // namespace vr52sim
