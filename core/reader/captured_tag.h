#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "text/win1252.h"

namespace vr52lq {

// Protocol numbers of master mode: 0 "Padrão" (14-byte frames), 1 "VR52LQ"
// and 2 "VR52LQ com confirmação" (23-byte frames).
int CapturedFrameLength(uint8_t protocol);

// Reads one frame the reader sent by itself. err 10: no first byte within the
// read limits; 11: the first byte was not STX (it is dropped) or the rest of
// the frame did not come within 5 s (what came stays queued). A device that
// goes away ends the read at once with 10 or 11; PortHungUp() then says so
// and every later call fails at once, so a caller's loop must stop on it.
bool ReadCapturedTag(uint8_t protocol, Win1252Text& frameText, Win1252Text& tagText, int32_t& tagValue,
                     uint8_t& err);

// What the last ReadCapturedTag that failed met, for those who count what
// came instead of a frame: silence (err 10), one byte that was not STX (err
// 11, the byte dropped), or a frame whose rest did not come (err 11).
enum class CaptureMiss { Silence, Noise, Cut };
CaptureMiss LastCaptureMiss();

// A captured frame cut around its ten tag characters. The bytes before and
// after them (the five after STX in protocols 1 and 2; none in protocol 0)
// are the reader's own, shown but not interpreted.
struct CapturedFrameParts {
    std::string_view head; // after STX, before the tag
    std::string_view tag;
    std::string_view tail; // after the tag, to the frame's end
};
CapturedFrameParts SplitCapturedFrame(uint8_t protocol, std::string_view frameText);

} // namespace vr52lq
