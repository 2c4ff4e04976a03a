#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "text/win1252.h"

// A frame the reader sent by itself in master mode, cut once where it is
// read: everything after that takes this value and never splits the bytes
// again.
namespace vr52lq {

// Protocol numbers of master mode: 0 "Padrão" (14-byte frames), 1 "VR52LQ"
// and 2 "VR52LQ com confirmação" (23-byte frames).
int CapturedFrameLength(uint8_t protocol);

// A whole frame: its bytes as they came (STX first, control bytes included),
// cut around its ten tag characters. The bytes before and after the tag (the
// five after STX in protocols 1 and 2; none in protocol 0) are the reader's
// own, shown but not interpreted.
struct CapturedFrame {
    uint8_t protocol = 0;
    Win1252Text bytes;
    int32_t value = 0; // the low 32 bits of the tag's hexadecimal digits, signed

    std::string_view Head() const; // after STX, before the tag
    std::string_view Tag() const;
    std::string_view Tail() const; // after the tag, to the frame's end
};

// The frame of `bytes` for `protocol`, its value taken from the tag's digits
// (HexTextToInt). Bytes shorter than a frame cut short where they end.
CapturedFrame CutCapturedFrame(uint8_t protocol, Win1252Text bytes);

// What came instead of a frame: silence (no first byte), one byte that was
// not STX (dropped), a frame whose rest did not come in time, or the reply
// to a command (a confirmation answered twice or late), which is no tag.
enum class CaptureMiss { Silence, Noise, Cut, Reply };

// One read of the capture: a frame or what came instead.
using CaptureRead = std::variant<CapturedFrame, CaptureMiss>;

} // namespace vr52lq
