#include "serial_link.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "port_names.h"
#include "serial_link_wait.h"
#include "serial_platform.h"
#include "trace.h"

namespace vr52lq {

bool PortOpen = false;
int PortHandle = platform::kInvalidHandle;
int32_t BaudRate = 19200;

namespace {
using Clock = std::chrono::steady_clock;

// Bytes already taken from the driver but not yet read by the caller. Waiting
// for a count of bytes drains the driver into here, so that a level-triggered
// poll never wakes again for bytes it has already reported.
// It holds at most kLinkInputLimit bytes: what arrives beyond that while the
// caller does not read is discarded here and counted, never silently.
std::vector<uint8_t> inputBuffer;
uint64_t discardedInput = 0;
std::string devicePath;
std::string lastError;

Clock::duration transferLimit(int32_t count)
{
    return std::chrono::milliseconds(250LL * std::max(count, 0) + 200);
}

// Milliseconds left until `deadline`, rounded up so that a wait never ends
// just short of it and comes back for a zero-length poll.
int msLeft(Clock::time_point deadline)
{
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

void deviceLost()
{
    lastError = "A porta " + devicePath + " deixou de responder (dispositivo desconectado ou fechado).";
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
    std::string error;
    PortHandle = platform::OpenDevice(devicePath, BaudRate, error);
    const bool ok = PortHandle != platform::kInvalidHandle;
    if (!ok)
        lastError = error;
    traceEvent(TraceKind::Open, ok ? devicePath : error, ok);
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
    if (PortHandle == platform::kInvalidHandle || count < 0)
        return false;
    const auto deadline = Clock::now() + transferLimit(count);
    while (written < count) {
        const long n = platform::WriteSome(PortHandle, data + written, static_cast<std::size_t>(count - written));
        if (n < 0) {
            deviceLost();
            break;
        }
        written += static_cast<int32_t>(n);
        if (written == count)
            break;
        const int left = msLeft(deadline);
        if (left == 0)
            break;
        if (WaitOnLine(PortHandle, true, left) == platform::Wait::Hangup) {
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
        return count == 0 && PortHandle != platform::kInvalidHandle;
    const auto start = Clock::now();
    const auto totalDeadline = start + transferLimit(count);
    read = takeBuffered(buffer, count);
    auto lastByte = start;
    while (read < count) {
        auto deadline = totalDeadline;
        if (read > 0)
            deadline = std::min(deadline, lastByte + std::chrono::milliseconds(200));
        const int left = msLeft(deadline);
        if (left == 0)
            break;
        const auto waited = WaitOnLine(PortHandle, false, left);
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
        lastByte = Clock::now();
    }
    traceBlock(TraceKind::Read, buffer, read, read == count);
    return read == count;
}

void PurgeInput()
{
    inputBuffer.clear();
    if (PortHandle == platform::kInvalidHandle)
        return;
    platform::PurgeInput(PortHandle);
    traceEvent(TraceKind::PurgeInput, devicePath);
}

void PurgeOutput()
{
    if (PortHandle == platform::kInvalidHandle)
        return;
    platform::PurgeOutput(PortHandle);
    traceEvent(TraceKind::PurgeOutput, devicePath);
}

int32_t InputQueueCount()
{
    if (PortHandle == platform::kInvalidHandle)
        return 0;
    return static_cast<int32_t>(inputBuffer.size()) + platform::QueuedInput(PortHandle);
}

int32_t WaitInputQueue(int32_t count, uint32_t timeoutMs)
{
    if (PortHandle == platform::kInvalidHandle)
        return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (drainDriver() < 0) {
        deviceLost();
        return static_cast<int32_t>(inputBuffer.size());
    }
    while (static_cast<int32_t>(inputBuffer.size()) < count) {
        const int left = msLeft(deadline);
        if (left == 0)
            break;
        const auto waited = WaitOnLine(PortHandle, false, left);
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

const std::string& LastPortError()
{
    return lastError;
}

} // namespace vr52lq
