#include "reader/captured_tag.h"

#include <algorithm>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "link/tick_count.h"
#include "link/trace.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {
constexpr uint32_t kTailLimitMs = 5000;
constexpr std::size_t kTagLength = 10;

CaptureMiss lastMiss = CaptureMiss::Silence;

// Where the ten tag characters start in the frame, STX being byte 0.
std::size_t tagStart(uint8_t protocol)
{
    return protocol == 0 ? 1 : 6;
}

// Waits for the `n` bytes after STX. Fails when they are not all queued by
// the time 5000 ms have passed (also when the last of them just made it) and,
// at once, when the device goes away; what did arrive stays queued either way.
bool waitForTail(int32_t n)
{
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint32_t before = GetTickCount();
        const uint32_t elapsed = before - start;
        if (elapsed > kTailLimitMs)
            return false;
        const uint32_t wait = kTailLimitMs + 1 - elapsed;
        const int32_t queued = WaitInputQueue(n, wait);
        const uint32_t now = GetTickCount();
        if (now - start > kTailLimitMs)
            return false;
        if (queued >= n)
            return true;
        if (PortHungUp())
            return false;
        // A wait that ends early without the bytes means the device is gone;
        // asking again would only spin until the limit.
        if (now - before + 1 < wait)
            return false;
    }
}

// The receive area holds the frame without its STX.
std::string tagCharacters(uint8_t protocol)
{
    return std::string(reinterpret_cast<const char*>(&ReplyBuffer[tagStart(protocol) - 1]), kTagLength);
}
} // namespace

int CapturedFrameLength(uint8_t protocol)
{
    return protocol == 0 ? 14 : 23;
}

bool ReadCapturedTag(uint8_t protocol, std::string& frameText, std::string& tagText, int32_t& tagValue,
                     uint8_t& err)
{
    err = kErrNone;
    frameText.clear();
    tagText.clear();
    tagValue = 0;

    int32_t read = 0;
    if (!ReadPort(1, &ReplyBuffer[0], read)) {
        err = kErrNoFrame;
        lastMiss = CaptureMiss::Silence;
        return false;
    }
    // A byte other than STX is dropped: one byte per call until the stream
    // meets the start of a frame again.
    if (ReplyBuffer[0] != STX) {
        err = kErrBadFrame;
        lastMiss = CaptureMiss::Noise;
        return false;
    }
    const int32_t n = CapturedFrameLength(protocol) - 1;
    if (!waitForTail(n) || !ReadPort(n, &ReplyBuffer[0], read)) {
        err = kErrBadFrame;
        lastMiss = CaptureMiss::Cut;
        TraceFailure(err);
        return false;
    }
    frameText.assign(1, static_cast<char>(STX));
    frameText.append(reinterpret_cast<const char*>(&ReplyBuffer[0]), static_cast<std::size_t>(n));
    tagText = tagCharacters(protocol);
    tagValue = static_cast<int32_t>(static_cast<uint32_t>(HexTextToInt(tagText)));
    return true;
}

CaptureMiss LastCaptureMiss()
{
    return lastMiss;
}

CapturedFrameParts SplitCapturedFrame(uint8_t protocol, std::string_view frameText)
{
    const std::size_t start = std::min(tagStart(protocol), frameText.size());
    const std::size_t end = std::min(start + kTagLength, frameText.size());
    return {frameText.substr(std::min<std::size_t>(1, start), start - std::min<std::size_t>(1, start)),
            frameText.substr(start, end - start), frameText.substr(end)};
}

} // namespace vr52lq
