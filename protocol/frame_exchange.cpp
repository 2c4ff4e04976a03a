/*
 * Carries out one request and reply with the reader over the serial port. A caller fills
 * CommandBlock and HeadAddress, calls SendRequest, then ReceiveReply, and finds the answer in
 * ReplyBuffer. These are globals shared by both steps, so a second exchange must not start before
 * the first is finished with. HeadAddress must also stay unchanged in between, because the reply
 * is checked against it.
 */
#include "frame_exchange.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "serial_link.h"
#include "tick_count.h"
#include "trace.h"

namespace vr52lq {

std::array<uint8_t, 512> CommandBlock{};
std::array<uint8_t, 512> ReplyBuffer{};
int32_t ReplyLength = 0;
uint8_t HeadAddress = 0xAA;
bool MasterLink = false;
uint8_t byERR = 0;

namespace {
constexpr uint32_t kHeaderRetryMs = 5000;

// Six bytes come before the data and three after. With L = 2 the frame has 11 bytes: data at 6 and
// 7, ETX at 8, the sum at 9 and EOT at 10.
std::vector<uint8_t> buildRequestFrame()
{
    const uint8_t length = CommandBlock[0];
    std::vector<uint8_t> frame(length + 9u, 0);
    frame[0] = STX;
    frame[1] = HeadAddress;
    frame[2] = RS;
    frame[3] = CommandBlock[1];
    frame[4] = length;
    frame[5] = FS;
    std::copy_n(CommandBlock.begin() + 2, length, frame.begin() + 6);
    frame[length + 6u] = ETX;
    // The last two bytes are still zero here, so the sum covers STX to ETX.
    frame[length + 7u] = FrameChecksum(frame);
    frame[length + 8u] = EOT;
    return frame;
}

// One attempt at a reply: header, then body and checksum. Returns the code.
uint8_t readReplyOnce()
{
    int32_t got = 0;
    if (!ReadPort(4, ReplyBuffer.data(), got))
        return kErrNoReply;
    if (ReplyBuffer[0] != STX || ReplyBuffer[2] != RS)
        return kErrHeader;
    // A request to 0xAA also needs 0xAA in its reply; another head's own address is refused.
    if (ReplyBuffer[1] != HeadAddress)
        return kErrHead;
    ReplyLength = ReplyBuffer[3] == 255 ? 256 : ReplyBuffer[3];

    // Read into scratch first so that a short body leaves the buffer as it was.
    std::array<uint8_t, 260> body{};
    // At most 256 + 4 = 260 bytes, exactly the size of `body`; a longer reply form would need both
    // changed.
    const int32_t rest = ReplyLength + 4;
    if (!ReadPort(rest, body.data(), got))
        return kErrBody;
    std::copy_n(body.begin(), rest, ReplyBuffer.begin() + 4);

    const uint8_t sum = FrameChecksum(std::span(ReplyBuffer.data(), static_cast<std::size_t>(ReplyLength) + 6));
    return sum == ReplyBuffer[ReplyLength + 6] ? kErrNone : kErrChecksum;
}
} // namespace

uint8_t FrameChecksum(std::span<const uint8_t> bytes)
{
    // Only the low eight bits are kept: a total of 300 gives 44.
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

bool SendRequest(uint8_t& err)
{
    // Purging has to come before the write, or bytes left from an earlier reply would be read as
    // the new header.
    PurgeOutput();
    PurgeInput();
    ReplyBuffer.fill(0);
    return SendFrame(err);
}

bool SendFrame(uint8_t& err)
{
    const std::vector<uint8_t> frame = buildRequestFrame();
    if (MasterLink && !AddressHandshake()) {
        err = kErrHandshake;
        TraceFailure(err);
        return false;
    }
    int32_t written = 0;
    const bool ok = WritePort(frame.data(), static_cast<int32_t>(frame.size()), written);
    err = ok ? kErrNone : kErrWrite;
    if (!ok)
        TraceFailure(err);
    return ok;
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
    // Address 0xAA must come back as 0x55.
    return echo == static_cast<uint8_t>(address ^ 0xFF);
}

bool ReceiveReply(uint8_t& err)
{
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint8_t code = readReplyOnce();
        err = code;
        // Only a missing header is tried again. The unsigned difference stays right when the
        // counter wraps: from 0xFFFFFF00 to 0x100 is 512 ms. The limit is tested between attempts,
        // so the last one may end after it.
        if (code == kErrNoReply && static_cast<uint32_t>(GetTickCount() - start) <= kHeaderRetryMs)
            continue;
        if (code != kErrNone)
            TraceFailure(code);
        return code == kErrNone;
    }
}

} // namespace vr52lq
