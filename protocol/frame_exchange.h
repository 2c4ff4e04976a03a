#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "frame_format.h"

namespace vr52lq {

// Request: byte 0 data length L, byte 1 command letter, bytes 2..L+1 data.
extern std::array<uint8_t, 512> CommandBlock;
// The last reply frame exactly as received; data from byte 5 on.
extern std::array<uint8_t, 512> ReplyBuffer;
// Data length of the last reply header that passed its checks (255 reads as 256).
extern int32_t ReplyLength;
extern uint8_t HeadAddress;   // 0xAA reaches any head; 0x80..0x83 one head
extern bool MasterLink;       // precede every frame with the address handshake
extern uint8_t byERR;         // status the console shows; see the codes below

// byERR codes of the frame exchange.
enum : uint8_t {
    kErrNone = 0,
    kErrWrite = 2,         // the request was not written whole
    kErrBody = 4,          // the rest of the reply did not arrive whole
    kErrHead = 5,          // the reply names another head address
    kErrHeader = 6,        // no STX in byte 0 or no RS in byte 2
    kErrNoReply = 7,       // no whole 4-byte header within 5 s of attempts
    kErrChecksum = 8,      // the reply checksum does not match
    kErrHandshake = 9,     // the address handshake failed; nothing was sent
    kErrNoFrame = 10,      // capture: no first byte
    kErrBadFrame = 11,     // capture: not STX, or the rest did not come in 5 s
    kErrTagRefused = 0x20, // active tag answered "ERRO"
};

// Discards what the line still carries (see below), zeroes ReplyBuffer, then
// SendFrame. After a failed exchange, and on the first request of a
// connection, the input is drained until the line is quiet (250 ms after a
// failure: longer than the pause that ends a read, so the rest of a broken
// reply is caught; 20 ms on a fresh connection), for 1 s at most.
bool SendRequest(uint8_t& err);
// Builds the frame from HeadAddress and CommandBlock, handshakes when
// MasterLink is set, writes it. Sets err to 0, 2 or 9.
bool SendFrame(uint8_t& err);
// Writes HeadAddress and expects its complement back within the read limits.
bool AddressHandshake();
// Reads and checks one reply into ReplyBuffer, retrying a missing header for
// 5 s. Sets err to 0, 4, 5, 6, 7 or 8. A device that goes away ends it at
// once with 7 (4 when it went mid-body); PortHungUp() then tells why.
//
// Worst case on a silent line, one whole exchange: the drain (up to 1 s
// after a failure, 250 ms when the line is silent), the write (250 ms a
// byte + 200 ms at most), the handshake when MasterLink is set (450 ms), and
// header attempts of 1.2 s each until one ends past 5 s: about 6 s. A reply
// body adds 250 ms a byte + 200 ms at most.
bool ReceiveReply(uint8_t& err);

} // namespace vr52lq
