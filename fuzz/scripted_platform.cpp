/*
 * Plays the device side of a serial link from memory. Load puts a script on the single shared
 * line; writes are recorded and, when they end in 0x04, move the next chunk into the readable
 * queue, from which reads take their bytes. A wait that finds nothing advances the tick offset
 * instead of sleeping. Load has to come before the link is used, since it replaces the whole line
 * state.
 */
#include "scripted_platform.h"

#include <algorithm>
#include <deque>
#include <string>

#include "link/tick_count.h"
#include "os/serial_platform.h"

namespace scripted {
namespace {
// Each successful open returns this same handle, and the other calls ignore the one they get, as
// there is one line.
constexpr vr52lq::platform::Handle kHandle = 3;

struct Line {
    Script script;
    std::size_t nextChunk = 0;
    std::deque<uint8_t> readable;
    std::vector<uint8_t> written;
    uint32_t tickOffset = 0;
};

Line& line()
{
    static Line state;
    return state;
}

void releaseChunk()
{
    Line& l = line();
    if (l.nextChunk < l.script.chunks.size()) {
        const auto& chunk = l.script.chunks[l.nextChunk++];
        l.readable.insert(l.readable.end(), chunk.begin(), chunk.end());
    }
}

// Unread bytes keep this false, so a hang-up shows only after the last chunk has been released and
// taken or purged.
bool silentForGood()
{
    const Line& l = line();
    return l.readable.empty() && l.nextChunk >= l.script.chunks.size();
}

void passTime(int ms)
{
    Line& l = line();
    l.tickOffset += static_cast<uint32_t>(std::max(ms, 0));
    vr52lq::SetTickOffsetForTesting(l.tickOffset);
}
} // namespace

void Load(Script script)
{
    Line& l = line();
    // The offset is carried over so that a new script does not set the clock back.
    const uint32_t offset = l.tickOffset;
    l = Line{};
    l.tickOffset = offset;
    l.script = std::move(script);
    if (l.script.unprompted)
        releaseChunk();
}

const std::vector<uint8_t>& Written()
{
    return line().written;
}

Script Parse(std::span<const uint8_t> data)
{
    Script script;
    if (data.empty())
        return script;
    script.unprompted = data[0] & 1;
    script.hangUp = data[0] & 2;
    std::size_t at = 1;
    while (at < data.size()) {
        // After the flag byte, 00 02 41 42 gives the chunk 41 42. A lone last byte serves as the
        // length itself and yields an empty chunk; a length beyond the data is cut to what is
        // left.
        std::size_t length = data[at];
        if (at + 1 < data.size())
            length = length << 8 | data[at + 1];
        at += 2;
        const std::size_t take = std::min(length, data.size() - std::min(at, data.size()));
        script.chunks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())),
                                   data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size()) + take));
        at += take;
    }
    return script;
}

} // namespace scripted

namespace vr52lq::platform {

std::string DefaultDevicePath(int portNumber)
{
    return "scripted" + std::to_string(portNumber);
}

Handle OpenDevice(const std::string& path, int32_t, std::string& error, OpenFault& fault)
{
    if (path.empty()) {
        error = "no device";
        fault = OpenFault::Missing;
        return kInvalidHandle;
    }
    fault = OpenFault::None;
    return scripted::kHandle;
}

void CloseDevice(Handle) {}

Wait WaitReadable(Handle, int timeoutMs)
{
    // Queued bytes are reported before a hang-up, so the end of a script can still be read.
    if (!scripted::line().readable.empty())
        return Wait::Ready;
    if (scripted::silentForGood() && scripted::line().script.hangUp)
        return Wait::Hangup;
    scripted::passTime(timeoutMs);
    return Wait::Timeout;
}

Wait WaitWritable(Handle, int)
{
    return scripted::silentForGood() && scripted::line().script.hangUp ? Wait::Hangup : Wait::Ready;
}

long ReadSome(Handle, uint8_t* buffer, std::size_t size)
{
    auto& readable = scripted::line().readable;
    const std::size_t n = std::min(size, readable.size());
    std::copy_n(readable.begin(), n, buffer);
    readable.erase(readable.begin(), readable.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

long WriteSome(Handle, const uint8_t* data, std::size_t size)
{
    // The check precedes the recording, so a refused write leaves nothing in Written.
    if (scripted::silentForGood() && scripted::line().script.hangUp)
        return -1;
    auto& written = scripted::line().written;
    written.insert(written.end(), data, data + size);
    // Only the last byte of a block counts: a request written in parts releases one chunk, with
    // its final part, and a 0x04 in mid-block releases none.
    if (size > 0 && data[size - 1] == 0x04)
        scripted::releaseChunk();
    return static_cast<long>(size);
}

void PurgeInput(Handle)
{
    // Drops released bytes only; chunks still in the script come later as usual.
    scripted::line().readable.clear();
}

void PurgeOutput(Handle) {}

int32_t QueuedInput(Handle)
{
    return static_cast<int32_t>(scripted::line().readable.size());
}

} // namespace vr52lq::platform
