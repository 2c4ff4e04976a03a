#pragma once
#include <cstdint>

#include "reader/captured_frame.h"
#include "text/win1252.h"

namespace vr52lq {

// Reads one frame the reader sent by itself into `read`: the frame, or what
// came instead. err 10 (Silence): no first byte within the read limits; 11:
// the first byte was not STX (Noise, the byte dropped), the rest of the frame
// did not come within 5 s (Cut, what came stays queued), or what followed
// STX was the reply to a command (Reply: a confirmation answered twice, or
// too late for its own exchange), read whole and dropped, so that the next
// read starts where the next frame does. A device that goes away ends the
// read at once with 10 or 11; PortHungUp() then says so and every later call
// fails at once, so a caller's loop must stop on it.
bool ReadCapturedTag(uint8_t protocol, CaptureRead& read, uint8_t& err);

// The same read as the frame's text, its tag's ten characters and the tag's
// value; on false the texts are empty and the value 0.
bool ReadCapturedTag(uint8_t protocol, Win1252Text& frameText, Win1252Text& tagText, int32_t& tagValue,
                     uint8_t& err);

} // namespace vr52lq
