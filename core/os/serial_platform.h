#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The platform boundary of the serial link: everything above this header sees
// open, close, wait, read, write, purge and the queued count. One source file
// per platform implements it (serial_platform_posix.cpp, serial_platform_win32.cpp).
namespace vr52lq::platform {

// An open device as a small number: the descriptor on POSIX, the backend's own
// slot on Windows (which keeps the system handle, its event and any byte a
// wait has already taken). -1 names no device on both.
using Handle = int;
constexpr Handle kInvalidHandle = -1;

#ifdef _WIN32
// COMn is the system's own port n: there is no device to bind to it.
inline constexpr bool kComIsSystemPort = true;
// A Handle is the backend's slot, which no event loop outside it can watch.
inline constexpr bool kHandleIsDescriptor = false;
#else
inline constexpr bool kComIsSystemPort = false;
// A Handle is a file descriptor, which an event loop can watch for readiness.
inline constexpr bool kHandleIsDescriptor = true;
#endif

// The device a port number names when nothing else maps it: /dev/ttyS<n-1> on
// POSIX, \\.\COM<n> on Windows (the real port n).
std::string DefaultDevicePath(int portNumber);

// Why an open failed, for a display of the port's state.
enum class OpenFault {
    None,
    Missing, // no such device
    Busy,    // another program holds it
    Denied,  // this user may not open it
    Other,   // not a serial port, a speed it does not take, ...
};

// Opens `path` exclusively and raw at `baud`; kInvalidHandle on failure with
// `error` in plain words naming the path, and `fault` saying which kind.
Handle OpenDevice(const std::string& path, int32_t baud, std::string& error, OpenFault& fault);
inline Handle OpenDevice(const std::string& path, int32_t baud, std::string& error)
{
    OpenFault fault = OpenFault::None;
    return OpenDevice(path, baud, error, fault);
}
void CloseDevice(Handle handle);

enum class Wait { Ready, Timeout, Hangup };

// Waits up to `timeoutMs` (>= 0) for the device to have input / accept output.
// Timeout also when a signal cut the wait short, or when a long wait was
// ended early to make its end punctual: the caller waits again for what its
// deadline leaves.
Wait WaitReadable(Handle handle, int timeoutMs);
Wait WaitWritable(Handle handle, int timeoutMs);

// Non-blocking transfers: the count moved (0 when nothing was ready), or -1
// when the device failed. A device that reported input (WaitReadable gave
// Ready) and then reads 0 has hung up.
long ReadSome(Handle handle, uint8_t* buffer, std::size_t size);
long WriteSome(Handle handle, const uint8_t* data, std::size_t size);

void PurgeInput(Handle handle);
void PurgeOutput(Handle handle);
int32_t QueuedInput(Handle handle);

} // namespace vr52lq::platform
