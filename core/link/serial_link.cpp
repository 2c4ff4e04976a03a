#include "link/serial_link.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "link/deadline.h"
#include "link/port_names.h"
#include "link/serial_link_wait.h"
#include "link/trace.h"
#include "os/serial_platform.h"

namespace vr52lq {

bool PortOpen = false;
int PortHandle = platform::kInvalidHandle;
int32_t BaudRate = 19200;

namespace {
using Clock = std::chrono::steady_clock; // trace times only

// Bytes already taken from the driver but not yet read by the caller. Waiting
// for a count of bytes drains the driver into here, so that a level-triggered
// poll never wakes again for bytes it has already reported.
// It holds at most kLinkInputLimit bytes: what arrives beyond that while the
// caller does not read is discarded here and counted, never silently.
std::vector<uint8_t> inputBuffer;
uint64_t discardedInput = 0;
std::string devicePath;
std::string lastError;
OpenFailure lastFailure;
uint64_t openAttempts = 0;
std::function<void()> connectionListener;
// Set when the device went away; a hung-up descriptor reports "readable"
// forever, so nothing waits on it again until the next open.
bool hungUp = false;
uint64_t connectionNumber = 0;

uint32_t transferLimitMs(int32_t count)
{
    return static_cast<uint32_t>(250LL * std::max(count, 0) + 200);
}

void connectionChanged()
{
    if (connectionListener)
        connectionListener();
}

void deviceLost()
{
    const bool first = !hungUp;
    if (first)
        lastError = DeviceGoneText(devicePath);
    hungUp = true;
    if (first)
        connectionChanged();
}

bool usable()
{
    return PortHandle != platform::kInvalidHandle && !hungUp;
}

void traceBlock(TraceKind kind, const uint8_t* data, int32_t count, bool ok)
{
    if (!TraceEnabled())
        return;
    Trace({kind, Clock::now(), std::vector<uint8_t>(data, data + count), {}, ok});
}

void traceEvent(TraceKind kind, std::string text, bool ok = true)
{
    if (TraceEnabled())
        Trace({kind, Clock::now(), {}, std::move(text), ok});
}

int32_t takeBuffered(uint8_t* dest, int32_t count)
{
    const auto n = static_cast<int32_t>(std::min<std::size_t>(inputBuffer.size(), count));
    std::copy_n(inputBuffer.begin(), n, dest);
    inputBuffer.erase(inputBuffer.begin(), inputBuffer.begin() + n);
    return n;
}

// Moves whatever the driver holds into the link's buffer, up to its limit:
// the count taken from the driver, or -1 when the device failed.
long drainDriver()
{
    uint8_t chunk[256];
    long total = 0;
    for (;;) {
        const long n = platform::ReadSome(PortHandle, chunk, sizeof chunk);
        if (n < 0)
            return -1;
        if (n == 0)
            return total;
        const auto room = static_cast<long>(kLinkInputLimit) - static_cast<long>(inputBuffer.size());
        const long kept = std::clamp(n, 0L, std::max(room, 0L));
        inputBuffer.insert(inputBuffer.end(), chunk, chunk + kept);
        discardedInput += static_cast<uint64_t>(n - kept);
        total += n;
    }
}
} // namespace

std::string DeviceGoneText(const std::string& path)
{
    return "O dispositivo " + path + " deixou de responder (desconectado ou fechado).";
}

bool OpenPortByNumber(int32_t portNumber)
{
    ClosePortIfOpen();
    PortOpen = OpenPort("COM" + std::to_string(portNumber));
    return PortOpen;
}

bool OpenPort(const std::string& deviceName)
{
    devicePath = DevicePathForName(deviceName);
    inputBuffer.clear();
    discardedInput = 0;
    hungUp = false;
    std::string error;
    platform::OpenFault fault = platform::OpenFault::None;
    PortHandle = platform::OpenDevice(devicePath, BaudRate, error, fault);
    const bool ok = PortHandle != platform::kInvalidHandle;
    // The words of an earlier failure would otherwise outlive a good open.
    lastError = ok ? std::string() : error;
    if (ok)
        ++connectionNumber;
    ++openAttempts;
    lastFailure = ok ? OpenFailure{} : OpenFailure{devicePath, fault, openAttempts};
    traceEvent(TraceKind::Open, ok ? devicePath : error, ok);
    connectionChanged();
    return ok;
}

void ClosePort()
{
    PortOpen = false;
    if (PortHandle == platform::kInvalidHandle)
        return;
    PurgeInput();
    PurgeOutput();
    platform::CloseDevice(PortHandle);
    // A stale descriptor number could later name some other open file.
    PortHandle = platform::kInvalidHandle;
    traceEvent(TraceKind::Close, devicePath);
    connectionChanged();
}

void ClosePortIfOpen()
{
    if (PortOpen)
        ClosePort();
    PortOpen = false;
}

bool WritePort(const uint8_t* data, int32_t count, int32_t& written)
{
    written = 0;
    if (!usable() || count < 0)
        return false;
    const Deadline deadline = Deadline::In(transferLimitMs(count));
    while (written < count) {
        const long n = platform::WriteSome(PortHandle, data + written, static_cast<std::size_t>(count - written));
        if (n < 0) {
            deviceLost();
            break;
        }
        written += static_cast<int32_t>(n);
        if (written == count)
            break;
        const auto left = static_cast<int>(deadline.LeftMs());
        if (left == 0)
            break;
        if (WaitOnLink(PortHandle, true, left) == platform::Wait::Hangup) {
            deviceLost();
            break;
        }
    }
    traceBlock(TraceKind::Write, data, written, written == count);
    return written == count;
}

bool ReadPort(int32_t count, uint8_t* buffer, int32_t& read)
{
    read = 0;
    if (PortHandle == platform::kInvalidHandle || count <= 0)
        return count == 0 && usable();
    const Deadline total = Deadline::In(transferLimitMs(count));
    // Bytes taken before a hang-up are still the caller's.
    read = takeBuffered(buffer, count);
    Deadline deadline = read > 0 ? total.AtMost(200) : total;
    while (read < count && !hungUp) {
        const auto left = static_cast<int>(deadline.LeftMs());
        if (left == 0)
            break;
        const auto waited = WaitOnLink(PortHandle, false, left);
        if (waited == platform::Wait::Timeout)
            continue; // the deadline check above ends the read
        const long n = waited == platform::Wait::Ready
                           ? platform::ReadSome(PortHandle, buffer + read, static_cast<std::size_t>(count - read))
                           : -1;
        // Readable yet nothing to read is how a hung-up device shows itself.
        if (n <= 0) {
            deviceLost();
            break;
        }
        read += static_cast<int32_t>(n);
        deadline = total.AtMost(200);
    }
    traceBlock(TraceKind::Read, buffer, read, read == count);
    return read == count;
}

void PurgeInput()
{
    inputBuffer.clear();
    if (!usable())
        return;
    platform::PurgeInput(PortHandle);
    traceEvent(TraceKind::PurgeInput, devicePath);
}

void PurgeOutput()
{
    if (!usable())
        return;
    platform::PurgeOutput(PortHandle);
    traceEvent(TraceKind::PurgeOutput, devicePath);
}

int32_t InputQueueCount()
{
    if (!usable())
        return static_cast<int32_t>(inputBuffer.size());
    return static_cast<int32_t>(inputBuffer.size()) + platform::QueuedInput(PortHandle);
}

int32_t PeekInput(uint8_t* buffer, int32_t count)
{
    const auto n = static_cast<int32_t>(std::min<std::size_t>(inputBuffer.size(), std::max(count, 0)));
    std::copy_n(inputBuffer.begin(), n, buffer);
    return n;
}

bool LinkUsable()
{
    return usable();
}

int32_t WaitInputQueue(int32_t count, uint32_t timeoutMs)
{
    if (!usable())
        return static_cast<int32_t>(inputBuffer.size());
    // Frames read back to back (a capture behind the line) come from the
    // link's own buffer without asking the driver each time.
    if (static_cast<int32_t>(inputBuffer.size()) >= count)
        return static_cast<int32_t>(inputBuffer.size());
    const Deadline deadline = Deadline::In(timeoutMs);
    if (drainDriver() < 0) {
        deviceLost();
        return static_cast<int32_t>(inputBuffer.size());
    }
    while (static_cast<int32_t>(inputBuffer.size()) < count) {
        const auto left = static_cast<int>(deadline.LeftMs());
        if (left == 0)
            break;
        const auto waited = WaitOnLink(PortHandle, false, left);
        if (waited == platform::Wait::Timeout)
            continue;
        // Readable yet nothing to read is how a hung-up device shows itself.
        if (waited == platform::Wait::Hangup || drainDriver() <= 0) {
            deviceLost();
            break;
        }
    }
    return static_cast<int32_t>(inputBuffer.size());
}

uint64_t TakeDiscardedInput()
{
    return std::exchange(discardedInput, 0);
}

std::string DiscardedInputText(uint64_t bytes)
{
    return "Atenção: " + std::to_string(bytes) +
           " bytes recebidos foram descartados (a leitura não acompanhou a linha).";
}

void PauseOnLink(uint32_t ms)
{
    // No count is ever queued whole, so only the time or a hang-up ends it.
    WaitInputQueue(std::numeric_limits<int32_t>::max(), ms);
}

void DrainInput(uint32_t quietMs, uint32_t limitMs)
{
    const Deadline limit = Deadline::In(limitMs);
    for (;;) {
        PurgeInput();
        const uint32_t left = limit.LeftMs();
        if (left == 0 || !usable())
            return;
        const auto wait = std::min(quietMs, left);
        if (WaitInputQueue(1, wait) == 0)
            return;
    }
}

const std::string& OpenDevicePath()
{
    return devicePath;
}

uint64_t ConnectionNumber()
{
    return connectionNumber;
}

bool PortHungUp()
{
    return hungUp;
}

const std::string& LastPortError()
{
    return lastError;
}

const OpenFailure& LastOpenFailure()
{
    return lastFailure;
}

void SetConnectionListener(std::function<void()> listener)
{
    connectionListener = std::move(listener);
}

void ResetLinkState()
{
    ClosePortIfOpen();
    BaudRate = 19200;
    inputBuffer.clear();
    discardedInput = 0;
    devicePath.clear();
    lastError.clear();
    lastFailure = {};
    hungUp = false;
}

} // namespace vr52lq
