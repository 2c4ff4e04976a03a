#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "exchange/frame_format.h"
#include "exchange/reader_errors.h"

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

// Forgets a failure remembered for the next request (see SendRequest);
// ResetProtocolState calls it.
void ResetExchangeState();

} // namespace vr52lq
