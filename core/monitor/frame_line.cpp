/*
 * Turns a decoded frame into the words of one monitor line. Each field has its own function, which
 * returns an empty string when the field does not apply; FrameLine calls them in a fixed order and
 * leaves the empty ones out, so no separator stands without a field. Nothing is decoded or kept
 * here: the text depends on the frame alone.
 */
#include "monitor/frame_line.h"

#include <cstdio>
#include <span>

#include "monitor/command_names.h"
#include "text/hex_text.h"
#include "monitor/frame_meaning.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {

// The bytes a line shows as data: the frame's data field, or the whole piece
// when it has no fields of its own.
std::span<const uint8_t> shownBytes(const DecodedFrame& f)
{
    // The span points into the frame, so it must not outlive it.
    switch (f.kind) {
    case FrameKind::Request:
    case FrameKind::Reply: return f.data;
    case FrameKind::Handshake:
    case FrameKind::HandshakeEcho: return {}; // the head field names the byte
    default: return f.bytes;
    }
}

std::string letterAndName(uint8_t letter)
{
    const std::string name = CommandName(letter);
    // Printable ASCII shows as itself; other letters become "$" and hexadecimal, so that a control
    // byte cannot break the line.
    const std::string shown = letter >= 0x20 && letter < 0x7F ? std::string(1, static_cast<char>(letter))
                                                               : std::string("$") + ByteToHex(letter);
    return name.empty() ? shown + " (comando desconhecido)" : shown + " " + name;
}

std::string capturedText(int protocol)
{
    if (protocol == 0)
        return "tag capturado, protocolo 0 (Padrão)";
    return "tag capturado, protocolo 1 ou 2 (VR52LQ)";
}

} // namespace

std::string DirectionText(const DecodedFrame& f)
{
    switch (f.direction) {
    case LinkDirection::Tx: return "TX";
    case LinkDirection::Rx: return "RX";
    default: return "--";
    }
}

std::string HeadText(const DecodedFrame& f)
{
    // An echo has no head field and shows its single byte, so its bytes must not be empty.
    if (!f.hasHead)
        return f.kind == FrameKind::HandshakeEcho ? "eco " + ByteToHex(f.bytes[0]) : "";
    if (f.kind == FrameKind::Handshake)
        return "handshake " + ByteToHex(f.head);
    return f.head == 0xAA ? "AA genérica" : "cabeça " + ByteToHex(f.head);
}

std::string CommandText(const DecodedFrame& f)
{
    switch (f.kind) {
    case FrameKind::Request: return letterAndName(f.command);
    case FrameKind::Reply: return f.command ? "resposta a " + letterAndName(f.command) : "resposta";
    case FrameKind::CapturedTag: return capturedText(f.captureProtocol);
    case FrameKind::Noise: return "ruído";
    case FrameKind::Cut: return "cortado";
    default: return "";
    }
}

std::string LengthText(const DecodedFrame& f)
{
    // Only a negative length means none: a frame announcing no data still shows "L=0".
    return f.length < 0 ? "" : "L=" + std::to_string(f.length);
}

std::string DataHexText(const DecodedFrame& f)
{
    return HexBytes(shownBytes(f), " ");
}

std::string DataReadableText(const DecodedFrame& f)
{
    return ReadableText(shownBytes(f));
}

std::string ChecksumText(const DecodedFrame& f)
{
    if (!f.hasChecksum)
        return "";
    if (f.ChecksumRight())
        return "soma " + ByteToHex(f.checksum) + " certa";
    return "soma " + ByteToHex(f.checksum) + " errada, deveria ser " + ByteToHex(f.expectedChecksum);
}

std::string RawBytesText(const DecodedFrame& f)
{
    return HexBytes(f.bytes, " ");
}

std::string FrameLine(const DecodedFrame& f)
{
    // The longest stamp is 46 characters and the terminator: the mark, two numbers of up to 20, "
    // ms " and the last space.
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%c%8lld ms %+6lld ", f.error ? '!' : ' ', static_cast<long long>(f.ms),
                  static_cast<long long>(f.gapMs));
    std::string line = stamp + DirectionText(f);
    bool first = true;
    // The first field that is not empty follows the direction after a space, whichever it is; the
    // later ones follow " | ".
    const auto add = [&](const std::string& field) {
        if (field.empty())
            return;
        line += first ? " " : " | ";
        line += field;
        first = false;
    };
    add(HeadText(f));
    add(CommandText(f));
    add(LengthText(f));
    const std::string hex = DataHexText(f);
    add(hex.empty() ? "" : hex + " \"" + DataReadableText(f) + "\"");
    add(ChecksumText(f));
    add(f.meaning);
    return line;
}

} // namespace vr52lq
