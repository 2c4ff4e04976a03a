// Windows backend of the serial link: the only file that speaks the
// communications calls of kernel32. It keeps the contract of
// serial_platform.h: the link above does its own timing from one deadline per
// call, and this file waits for input with a one-byte read under a total time
// limit, so no call spins and none outlives the time it was given.
#include "os/serial_platform.h"

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "os/line_speeds.h"
#include "os/wide_text.h"

namespace vr52lq::platform {
namespace {

// Asked of the driver for each direction. Larger than the 127 bytes the first
// version asked for: a window that is busy for a moment must not overrun a
// queue that a reply of eight frames fills in a few tens of milliseconds.
constexpr DWORD kQueueSize = 4096;
// Writes end at 250 ms a byte plus 200 ms, as the link's own deadline says.
constexpr DWORD kWriteMsPerByte = 250;
constexpr DWORD kWriteMsConstant = 200;
// How long past its own time limit an overlapped call may run before it is
// cancelled: a driver that ignores its time limits must not hang the window.
constexpr DWORD kGraceMs = 1000;

struct Port {
    HANDLE device = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;             // manual-reset, signalled at the end of each transfer
    std::optional<uint8_t> lookahead;   // the byte a wait took from the driver
    DWORD readLimitMs = MAXDWORD;       // the read time limit installed last
};

std::mutex portsMutex;
std::map<Handle, std::unique_ptr<Port>>& ports()
{
    static std::map<Handle, std::unique_ptr<Port>> all;
    return all;
}

Port* find(Handle handle)
{
    std::lock_guard lock(portsMutex);
    const auto it = ports().find(handle);
    return it == ports().end() ? nullptr : it->second.get();
}

Handle keep(std::unique_ptr<Port> port)
{
    std::lock_guard lock(portsMutex);
    Handle handle = 1;
    while (ports().count(handle) != 0)
        ++handle;
    ports()[handle] = std::move(port);
    return handle;
}

// "\\.\COM3" -> "COM3": the name the user knows.
std::string portName(const std::string& path)
{
    return path.rfind("\\\\.\\", 0) == 0 ? path.substr(4) : path;
}

OpenFault openFault(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return OpenFault::Missing;
    // What Windows answers for a port that another program holds open.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return OpenFault::Busy;
    default: return OpenFault::Other;
    }
}

std::string openFailureText(const std::string& path, DWORD error)
{
    const std::string name = portName(path);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return "A porta " + name + " não existe (porta serial não encontrada).";
    case ERROR_ACCESS_DENIED:
        // What Windows answers for a port that another program holds open.
        return "A porta " + name + " está em uso por outro programa, ou o acesso a ela foi negado.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return "A porta " + name + " está em uso por outro programa.";
    default:
        return "Não foi possível abrir a porta " + name + ": " + SystemErrorText(error) + ".";
    }
}

// 8N1 at `baud`, binary, no flow control of any kind, DTR and RTS held
// inactive. Only the baud rate, the sizes and these flags change; every other
// field keeps what the driver had.
void configureLine(HANDLE device, int32_t baud)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetCommState(device, &dcb)) {
        const DCB kept = dcb;
        dcb = DCB{};
        dcb.DCBlength = sizeof dcb;
        dcb.XonLim = kept.XonLim;
        dcb.XoffLim = kept.XoffLim;
        dcb.XonChar = kept.XonChar;
        dcb.XoffChar = kept.XoffChar;
        dcb.ErrorChar = kept.ErrorChar;
        dcb.EofChar = kept.EofChar;
        dcb.EvtChar = kept.EvtChar;
        dcb.BaudRate = static_cast<DWORD>(baud);
        dcb.fBinary = TRUE;
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        ::SetCommState(device, &dcb); // tolerated, as the line settings are on POSIX
    }
    // Some drivers (and a pseudo-terminal under Wine) refuse these; the DCB
    // above already asks for both lines inactive.
    ::EscapeCommFunction(device, CLRDTR);
    ::EscapeCommFunction(device, CLRRTS);
}

// Reads wait for their count under one total limit; writes under 250 ms a
// byte plus 200 ms. `readMs` 0 would mean "no limit" to the driver, so the
// callers never install it.
bool setReadLimit(Port& port, DWORD readMs)
{
    if (port.readLimitMs == readMs)
        return true;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = readMs;
    timeouts.WriteTotalTimeoutMultiplier = kWriteMsPerByte;
    timeouts.WriteTotalTimeoutConstant = kWriteMsConstant;
    if (!::SetCommTimeouts(port.device, &timeouts))
        return false;
    port.readLimitMs = readMs;
    return true;
}

struct Transfer {
    bool ok = false;
    DWORD count = 0;
    DWORD error = ERROR_SUCCESS;
};

// Waits for an overlapped call started on `port` to end by its driver time
// limit, or cancels it `kGraceMs` after `limitMs`; the count moved either way.
Transfer finish(Port& port, OVERLAPPED& overlapped, BOOL started, DWORD limitMs)
{
    Transfer result;
    if (!started && ::GetLastError() != ERROR_IO_PENDING) {
        result.error = ::GetLastError();
        return result;
    }
    if (::WaitForSingleObject(port.event, limitMs + kGraceMs) != WAIT_OBJECT_0)
        ::CancelIo(port.device);
    result.ok = ::GetOverlappedResult(port.device, &overlapped, &result.count, TRUE) != FALSE;
    if (!result.ok)
        result.error = ::GetLastError();
    return result;
}

Transfer readBytes(Port& port, uint8_t* buffer, DWORD size, DWORD limitMs)
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = port.event;
    ::ResetEvent(port.event);
    const BOOL started = ::ReadFile(port.device, buffer, size, nullptr, &overlapped);
    return finish(port, overlapped, started, limitMs);
}

// Bytes the driver holds, or nullopt when the device no longer answers (a
// USB adapter pulled out fails here first).
std::optional<DWORD> driverQueue(Port& port)
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(port.device, &errors, &status))
        return std::nullopt;
    return status.cbInQue;
}

// A purge aborts a pending transfer on purpose, and a read that ran out its
// time limit is a silent line (Wine reports it as a timeout error where
// Windows reports success with no bytes); every other failure of a transfer
// means the device went away.
bool deviceGone(const Transfer& transfer)
{
    return !transfer.ok && transfer.error != ERROR_OPERATION_ABORTED && transfer.error != ERROR_TIMEOUT &&
           transfer.error != ERROR_SEM_TIMEOUT;
}

} // namespace

std::string DefaultDevicePath(int portNumber)
{
    return "\\\\.\\COM" + std::to_string(portNumber);
}

Handle OpenDevice(const std::string& path, int32_t baud, std::string& error, OpenFault& fault)
{
    fault = OpenFault::Other;
    if (!IsSupportedSpeed(baud)) {
        error = UnsupportedSpeedText(baud, portName(path));
        return kInvalidHandle;
    }
    const std::wstring wide = Utf8ToWide(path);
    // Share mode 0: no other program may hold the port while this one does.
    const HANDLE device = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        const DWORD failure = ::GetLastError();
        error = openFailureText(path, failure);
        fault = openFault(failure);
        return kInvalidHandle;
    }
    DCB probe{};
    probe.DCBlength = sizeof probe;
    if (::GetFileType(device) != FILE_TYPE_CHAR || !::GetCommState(device, &probe)) {
        error = portName(path) + " não é uma porta serial.";
        ::CloseHandle(device);
        return kInvalidHandle;
    }
    auto port = std::make_unique<Port>();
    port->device = device;
    port->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (port->event == nullptr) {
        error = "Não foi possível abrir a porta " + portName(path) + ": " + SystemErrorText(::GetLastError()) + ".";
        ::CloseHandle(device);
        return kInvalidHandle;
    }
    ::SetupComm(device, kQueueSize, kQueueSize);
    configureLine(device, baud);
    setReadLimit(*port, kWriteMsConstant);
    // A connection starts with empty queues: nothing the device sent while
    // nobody held the port is taken for part of this conversation.
    ::PurgeComm(device, PURGE_RXCLEAR | PURGE_TXCLEAR);
    fault = OpenFault::None;
    return keep(std::move(port));
}

void CloseDevice(Handle handle)
{
    std::unique_ptr<Port> port;
    {
        std::lock_guard lock(portsMutex);
        const auto it = ports().find(handle);
        if (it == ports().end())
            return;
        port = std::move(it->second);
        ports().erase(it);
    }
    ::CloseHandle(port->device);
    ::CloseHandle(port->event);
}

Wait WaitReadable(Handle handle, int timeoutMs)
{
    Port* port = find(handle);
    if (port == nullptr)
        return Wait::Hangup;
    if (port->lookahead)
        return Wait::Ready;
    const auto queued = driverQueue(*port);
    if (!queued)
        return Wait::Hangup;
    if (*queued > 0)
        return Wait::Ready;
    if (timeoutMs <= 0)
        return Wait::Timeout;
    // One byte under a total limit: the read ends when it comes or when the
    // time is up, whichever is first (an interval limit alone would never
    // start counting on a silent line).
    const auto limit = static_cast<DWORD>(timeoutMs);
    if (!setReadLimit(*port, limit))
        return Wait::Hangup;
    uint8_t byte = 0;
    const Transfer transfer = readBytes(*port, &byte, 1, limit);
    if (deviceGone(transfer))
        return Wait::Hangup;
    if (transfer.count == 0)
        return Wait::Timeout;
    port->lookahead = byte;
    return Wait::Ready;
}

Wait WaitWritable(Handle handle, int)
{
    // The driver takes every write into its queue and ends it by its own
    // time limit, so there is nothing to wait for but a device that is gone.
    Port* port = find(handle);
    return port != nullptr && driverQueue(*port) ? Wait::Ready : Wait::Hangup;
}

long ReadSome(Handle handle, uint8_t* buffer, std::size_t size)
{
    Port* port = find(handle);
    if (port == nullptr)
        return -1;
    if (size == 0)
        return 0;
    long taken = 0;
    if (port->lookahead) {
        buffer[taken++] = *port->lookahead;
        port->lookahead.reset();
    }
    const auto queued = driverQueue(*port);
    if (!queued)
        return taken > 0 ? taken : -1;
    // Only what is already queued, so the read ends at once whatever limit
    // is installed.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(*queued, size - static_cast<std::size_t>(taken)));
    if (wanted == 0)
        return taken;
    const Transfer transfer = readBytes(*port, buffer + taken, wanted, port->readLimitMs);
    if (deviceGone(transfer))
        return taken > 0 ? taken : -1;
    return taken + static_cast<long>(transfer.count);
}

long WriteSome(Handle handle, const uint8_t* data, std::size_t size)
{
    Port* port = find(handle);
    if (port == nullptr)
        return -1;
    const auto count = static_cast<DWORD>(size);
    OVERLAPPED overlapped{};
    overlapped.hEvent = port->event;
    ::ResetEvent(port->event);
    const BOOL started = ::WriteFile(port->device, data, count, nullptr, &overlapped);
    const Transfer transfer = finish(*port, overlapped, started, kWriteMsPerByte * count + kWriteMsConstant);
    if (deviceGone(transfer))
        return -1;
    return static_cast<long>(transfer.count);
}

void PurgeInput(Handle handle)
{
    if (Port* port = find(handle)) {
        port->lookahead.reset();
        ::PurgeComm(port->device, PURGE_RXCLEAR);
    }
}

void PurgeOutput(Handle handle)
{
    if (Port* port = find(handle))
        ::PurgeComm(port->device, PURGE_TXCLEAR);
}

int32_t QueuedInput(Handle handle)
{
    Port* port = find(handle);
    if (port == nullptr)
        return 0;
    const auto queued = driverQueue(*port);
    return (port->lookahead ? 1 : 0) + static_cast<int32_t>(queued.value_or(0));
}

} // namespace vr52lq::platform
