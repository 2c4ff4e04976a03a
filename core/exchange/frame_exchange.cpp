#include "exchange/frame_exchange.h"

#include <algorithm>
#include <vector>

#include "exchange/late_reply_guard.h"
#include "link/deadline.h"
#include "link/serial_link.h"
#include "link/trace.h"

namespace vr52lq {

namespace {
constexpr uint32_t kHeaderRetryMs = 5000;
// Longer than the pause that ends a read, so the rest of a broken reply is caught.
constexpr uint32_t kQuietAfterFailureMs = 250;
// A reader that never stops talking cannot hold the caller longer than this.
constexpr uint32_t kDrainLimitMs = 1000;

// One attempt at a reply: header, then body and checksum. Returns the code.
uint8_t readReplyOnce()
{
    int32_t got = 0;
    if (!ReadPort(4, ReplyBuffer.data(), got))
        return kErrNoReply;
    if (const uint8_t code = CheckReplyHeader(ReplyBuffer, HeadAddress); code != kErrNone)
        return code;
    ReplyLength = ReplyDataLength(ReplyBuffer[3]);

    // Read into scratch first so that a short body leaves the buffer as it was.
    std::array<uint8_t, 260> body{};
    const int32_t rest = ReplyLength + 4;
    if (!ReadPort(rest, body.data(), got))
        return kErrBody;
    std::copy_n(body.begin(), rest, ReplyBuffer.begin() + 4);
    return CheckReply(std::span(ReplyBuffer.data(), static_cast<std::size_t>(ReplyLength) + 8), HeadAddress);
}

// A failed exchange may leave the rest of its reply on the way (a late tail,
// the frames after a broken one, an echo that came too late). It waits here
// until the line is quiet, so that the next request -- of this program or of
// the next one to open the port -- starts on a clean line, and a good
// exchange never waits for quiet.
bool drainIfFailed(bool ok)
{
    if (!ok)
        DrainInput(kQuietAfterFailureMs, kDrainLimitMs);
    return ok;
}
} // namespace

void DiscardStaleInput()
{
    SettleLateReply();
    PurgeInput();
}

bool SendRequest(uint8_t& err)
{
    PurgeOutput();
    DiscardStaleInput();
    ReplyBuffer.fill(0);
    return SendFrame(err);
}

bool SendFrame(uint8_t& err)
{
    const std::vector<uint8_t> frame = BuildRequestFrame(HeadAddress, CommandBlock);
    if (MasterLink && !AddressHandshake()) {
        err = kErrHandshake;
        TraceFailure(err);
        return drainIfFailed(false);
    }
    int32_t written = 0;
    const bool ok = WritePort(frame.data(), static_cast<int32_t>(frame.size()), written);
    err = ok ? kErrNone : kErrWrite;
    if (!ok)
        TraceFailure(err);
    return drainIfFailed(ok);
}

bool AddressHandshake()
{
    const uint8_t address = HeadAddress;
    int32_t count = 0;
    if (!WritePort(&address, 1, count))
        return false;
    uint8_t echo = 0;
    if (!ReadPort(1, &echo, count))
        return false;
    return echo == static_cast<uint8_t>(address ^ 0xFF);
}

bool ReceiveReply(uint8_t& err)
{
    const Deadline attempts = Deadline::In(kHeaderRetryMs);
    for (;;) {
        const uint8_t code = readReplyOnce();
        err = code;
        // A device that went away will send no header however long we ask.
        if (code == kErrNoReply && !PortHungUp() && !attempts.Exceeded())
            continue;
        if (code != kErrNone)
            TraceFailure(code);
        // No header at all: the reply may yet come, after this call has gone.
        if (code == kErrNoReply && !PortHungUp())
            ExpectLateReply(attempts.StartTick());
        return drainIfFailed(code == kErrNone);
    }
}

} // namespace vr52lq
