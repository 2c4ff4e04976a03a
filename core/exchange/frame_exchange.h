#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "exchange/frame_format.h"
#include "exchange/reader_errors.h"

// The module variables below are defined in protocol_state.cpp and put back
// by ResetProtocolState. The exchange itself keeps only the late replies it
// expects (exchange/late_reply_guard.h), which ResetProtocolState forgets.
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

// Purges the output, discards stale input (DiscardStaleInput), zeroes
// ReplyBuffer, then SendFrame.
bool SendRequest(uint8_t& err);
// Before a request: discards bytes the reader sent that no request is waiting
// for (a duplicated reply, one that came after its exchange gave up). After a
// good exchange a purge of the input queue, never a wait; after one that got
// no reply at all (byERR 7), first the wait for that reply (SettleLateReply).
void DiscardStaleInput();
// Builds the frame from HeadAddress and CommandBlock, handshakes when
// MasterLink is set, writes it. Sets err to 0, 2 or 9.
//
// SendFrame and ReceiveReply, when they fail, drain the input until the line
// has been quiet for 250 ms (1 s at most) before they return, so that the
// rest of a broken or late reply never reaches the next request.
bool SendFrame(uint8_t& err);
// Writes HeadAddress and expects its complement back within the read limits.
bool AddressHandshake();
// Reads and checks one reply into ReplyBuffer, retrying a missing header for
// 5 s. Sets err to 0, 4, 5, 6, 7 or 8. A device that goes away ends it at
// once with 7 (4 when it went mid-body); PortHungUp() then tells why.
//
// Worst case on a silent line, one whole exchange: the write (250 ms a byte
// + 200 ms at most), the handshake when MasterLink is set (450 ms), header
// attempts of 1.2 s each until one ends past 5 s, then the drain of a failure
// (250 ms on a silent line): about 6.3 s. A reply body adds 250 ms a byte +
// 200 ms at most. The request after one that ended so waits up to about
// 1.7 s more for the late reply (kLongestReplyDelayMs).
bool ReceiveReply(uint8_t& err);

} // namespace vr52lq
