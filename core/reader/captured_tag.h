#pragma once
#include <cstdint>
#include <string>

namespace vr52lq {

// Protocol numbers of master mode: 0 "Padrão" (14-byte frames), 1 "VR52LQ"
// and 2 "VR52LQ com confirmação" (23-byte frames).
int CapturedFrameLength(uint8_t protocol);

// Reads one frame the reader sent by itself. err 10: no first byte within the
// read limits; 11: the first byte was not STX (it is dropped) or the rest of
// the frame did not come within 5 s (what came stays queued). A device that
// goes away ends the read at once with 10 or 11; PortHungUp() then says so
// and every later call fails at once, so a caller's loop must stop on it.
bool ReadCapturedTag(uint8_t protocol, std::string& frameText, std::string& tagText, int32_t& tagValue,
                     uint8_t& err);

} // namespace vr52lq
