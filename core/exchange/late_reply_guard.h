#pragma once
#include <cstdint>

// A reply carries no command letter: a reply that comes after its exchange
// gave up on it would be read as the answer to the next request on that line,
// whatever that request asked. So an exchange that gave up on a reply it was
// waiting for leaves word that the line may still carry it, and the next
// request on that device first waits it out. The word is kept for this run
// by device, and in a note (files/late_reply_mark.h) for the next program to
// open the device, since the tool runs once a command. Only the request after
// a failure waits; after a good exchange nothing is expected and nothing waits.
// ResetLateReplyState forgets what this run expects (the notes stay).
namespace vr52lq {

// The latest a reply may start, counted from the start of the wait for it,
// that the next exchange still keeps apart from its own answer: 2 s past the
// 6 s an exchange gives a silent reader. A reply later still is beyond reach.
constexpr uint32_t kLongestReplyDelayMs = 8000;

// The exchange on the open device gave up, without any reply, on the reply it
// began to wait for at `waitStart` (tick count).
void ExpectLateReply(uint32_t waitStart);

// Before a request on the open device: when a late reply may still come,
// waits until it has come and the line has been quiet for 250 ms (1 s of
// draining at most), or until its time is over, and discards it; then
// forgets it. Otherwise returns at once. Bytes already waiting count as the
// late reply. A device that goes away ends the wait at once.
void SettleLateReply();

void ResetLateReplyState();

} // namespace vr52lq
