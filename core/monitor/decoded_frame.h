#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One line of the frame monitor: a frame, a run of bytes that form none, or
// the failure that ended an exchange, with the fields a view shows apart.
namespace vr52lq {

enum class LinkDirection : uint8_t {
    Tx,   // from the terminal to the reader
    Rx,   // from the reader to the terminal
    None, // the failure of an exchange: no bytes of its own
};

enum class FrameKind : uint8_t {
    Request,       // STX head RS command L FS data ETX sum EOT
    Reply,         // STX head RS L . data . sum .
    Handshake,     // the head address, alone, before a request
    HandshakeEcho, // the reader's answer to it (the address's complement)
    CapturedTag,   // a tag frame the reader sent by itself in master mode
    Noise,         // bytes that form no frame
    Cut,           // the start of a frame whose rest never came
    Failure,       // the byERR code that ended an exchange
};

struct DecodedFrame {
    int64_t ms = 0;    // since the session started, at the frame's first byte
    int64_t gapMs = 0; // since the block before the one holding that byte
    LinkDirection direction = LinkDirection::None;
    FrameKind kind = FrameKind::Noise;
    std::vector<uint8_t> bytes; // exactly as on the line

    bool hasHead = false;
    uint8_t head = 0;
    uint8_t command = 0;  // request letter; for a reply, the letter it answers (0: unknown)
    int length = -1;      // data length the frame announces (255 reads as 256); -1 none
    std::vector<uint8_t> data;
    bool hasChecksum = false;
    uint8_t checksum = 0;         // as carried
    uint8_t expectedChecksum = 0; // as the frame's bytes add up
    int captureProtocol = -1;     // CapturedTag: 0, or 12 for "1 or 2" (same frame form)
    std::string meaning;          // UTF-8: "OK", a value, a record, a tag, a failure
    bool error = false;           // wrong checksum or head, noise, cut, refusal, failure
    uint8_t err = 0;              // Failure: the byERR code

    bool ChecksumRight() const { return !hasChecksum || checksum == expectedChecksum; }
};

} // namespace vr52lq
