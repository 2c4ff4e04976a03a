#include "exchange/late_reply_guard.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "files/late_reply_mark.h"
#include "link/deadline.h"
#include "link/serial_link.h"
#include "link/tick_count.h"
#include "link/trace.h"

namespace vr52lq {
namespace {
// As after any failure: longer than the pause that ends a read.
constexpr uint32_t kQuietMs = 250;
constexpr uint32_t kDrainLimitMs = 1000;

// Device -> tick count until which a late reply may come on its line.
std::map<std::string, uint32_t> expected;
// The connection whose device's note has been read.
uint64_t connectionSeen = 0;

uint32_t msLeftUntil(uint32_t until)
{
    const auto left = static_cast<int32_t>(until - GetTickCount()); // right across a wrap
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// Reads the `held` bytes the link holds and what follows until the line has
// been quiet for kQuietMs, for kDrainLimitMs at most, and throws it away:
// read rather than purged, so that a trace shows the late reply as it came.
// Each read takes only bytes already held, so none of them waits.
void readAndDiscard(int32_t held)
{
    const Deadline drain = Deadline::In(kDrainLimitMs);
    std::array<uint8_t, 512> scratch{};
    while (held > 0) {
        int32_t got = 0;
        ReadPort(std::min(held, static_cast<int32_t>(scratch.size())), scratch.data(), got);
        if (drain.LeftMs() == 0) {
            PurgeInput(); // a reader that never stops talking
            return;
        }
        held = WaitInputQueue(1, std::min(kQuietMs, drain.LeftMs()));
    }
}

// What an earlier program (or this one, before it closed the port) left.
void readNote(const std::string& device)
{
    const auto left = LateReplyMarkLeft(device, kLongestReplyDelayMs);
    if (!left)
        return;
    const uint32_t until = GetTickCount() + *left;
    const auto known = expected.find(device);
    if (known == expected.end() || static_cast<int32_t>(until - known->second) > 0)
        expected[device] = until;
}
} // namespace

void ExpectLateReply(uint32_t waitStart)
{
    const std::string& device = OpenDevicePath();
    const uint32_t until = waitStart + kLongestReplyDelayMs;
    const uint32_t left = msLeftUntil(until);
    if (left == 0)
        return;
    expected[device] = until;
    WriteLateReplyMark(device, left);
}

void SettleLateReply()
{
    const std::string device = OpenDevicePath();
    if (ConnectionNumber() != connectionSeen) {
        connectionSeen = ConnectionNumber();
        readNote(device);
    }
    const auto it = expected.find(device);
    if (it == expected.end())
        return;
    const uint32_t left = msLeftUntil(it->second);
    if (left > 0) {
        TraceLateReplyWait();
        readAndDiscard(WaitInputQueue(1, left));
    }
    // Forgotten only now: a program stopped in the wait leaves its note.
    expected.erase(device);
    RemoveLateReplyMark(device);
}

void ResetLateReplyState()
{
    expected.clear();
    connectionSeen = 0;
}

} // namespace vr52lq
