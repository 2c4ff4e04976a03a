#pragma once
#include <string>

#include "monitor/decoded_frame.h"

// The text of a monitor line and of each of its fields (UTF-8), so that a
// table view can show the fields in columns and the log the same words.
namespace vr52lq {

std::string DirectionText(const DecodedFrame& f);  // "TX", "RX", "--"
std::string HeadText(const DecodedFrame& f);       // "AA genérica", "cabeça 80", "handshake 80", ""
std::string CommandText(const DecodedFrame& f);    // "H Bipe", "resposta a H Bipe", "ruído", ...
std::string LengthText(const DecodedFrame& f);     // "L=2", ""
std::string DataHexText(const DecodedFrame& f);    // "4F 4B"
std::string DataReadableText(const DecodedFrame& f); // "OK"; control bytes as "."
std::string ChecksumText(const DecodedFrame& f);   // "soma 31 certa", "soma 32 errada, deveria ser 31", ""
std::string RawBytesText(const DecodedFrame& f);   // every byte of the piece, "02 AA 1E ..."

// One line: a mark ("!" for an error, " " otherwise), the time since the
// session started and the gap in milliseconds, then the fields that apply,
// separated by " | ":
// "     1234 ms    +12 RX AA genérica | resposta a H Bipe | L=2 | 4F 4B "OK" | soma E1 certa | OK"
std::string FrameLine(const DecodedFrame& f);

} // namespace vr52lq
