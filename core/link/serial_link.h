#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "os/serial_platform.h"

// The serial link: one connection to the reader for the whole process, kept
// in serial_link.cpp (the variables below, the input the link has taken from
// the driver and not handed on, the bytes it discarded, the device's path,
// the last error and whether the device went away). ResetLinkState puts all
// of it back as at start, except ConnectionNumber, which only ever rises.
// Every call comes from one thread at a time (the window's, or the tool's).
namespace vr52lq {

// The one connection to the reader. At most one device is open at a time.
extern bool PortOpen;      // true while a connection is open
extern int PortHandle;     // descriptor of the open device; -1 when there is none
extern int32_t BaudRate;   // line speed applied at the next open (19200 by default)

// Closes any open connection (also for the same number), then opens "COM<n>".
bool OpenPortByNumber(int32_t portNumber);

// Opens a device by name (see DevicePathForName): raw, 8N1, no flow control,
// DTR and RTS inactive, exclusive. Failures of the line settings themselves
// are tolerated (a pseudo-terminal refuses modem-control requests).
bool OpenPort(const std::string& deviceName);

// Purges input then output and closes; PortOpen becomes false.
void ClosePort();
void ClosePortIfOpen();

// Ends when all `count` bytes are handed to the device, or at 250*count+200 ms.
// Returns true when all were written; `written` is the count that left.
// Times follow the tick counter (link/deadline.h).
bool WritePort(const uint8_t* data, int32_t count, int32_t& written);

// Ends at `count` bytes; or once a byte came, after more than 200 ms without a
// further byte; or at 250*count+200 ms from the call. Returns true when
// exactly `count` bytes came; `read` holds the count, the bytes are in `buffer`.
// A device that goes away ends the read at once with false.
bool ReadPort(int32_t count, uint8_t* buffer, int32_t& read);

// Discard what waits in the input (received) or output (unsent) queue.
void PurgeInput();
void PurgeOutput();

// Bytes received and not yet read (the link's own buffer plus the driver's).
int32_t InputQueueCount();

// Copies up to `count` of the bytes WaitInputQueue has gathered, without
// taking them: the next ReadPort still gets them. Returns the count copied.
int32_t PeekInput(uint8_t* buffer, int32_t count);

// True while a device is open and has not gone away: a wait that ends
// before its time without the bytes asks this, not the clock.
bool LinkUsable();

// What the link keeps of bytes received and not yet read. A waiting caller
// drains the driver into the link; bytes beyond this bound are discarded and
// counted (TakeDiscardedInput), so a reader that outruns its caller cannot
// make the link grow without end.
constexpr int32_t kLinkInputLimit = 4096;

// Bytes discarded at the bound since the last call (or the open), and the
// line that says so: "Atenção: N bytes recebidos foram descartados (...)".
uint64_t TakeDiscardedInput();
std::string DiscardedInputText(uint64_t bytes);

// Waits, without spinning, until at least `count` bytes are queued or
// `timeoutMs` pass, and returns the queued count. Bytes stay queued for the
// next ReadPort, held by the link itself, so that a ReadPort of no more than
// that count ends at once. A device that goes away ends the wait at once.
int32_t WaitInputQueue(int32_t count, uint32_t timeoutMs);

// A pause of `ms` on an open line that ends at once when the device goes
// away; what arrives meanwhile stays queued.
void PauseOnLink(uint32_t ms);

// After a failed exchange: discards what waits and what keeps arriving until
// the line has been quiet for `quietMs`, for `limitMs` at most, so that the
// rest of the failed reply is not taken for the next one while a reader that
// never stops talking cannot hold the caller back.
void DrainInput(uint32_t quietMs, uint32_t limitMs);

// The device of the open connection, as DevicePathForName gave it; empty
// before the first open.
const std::string& OpenDevicePath();

// Rises by one with every successful open, so that a caller can tell a new
// connection from the one it has seen before.
uint64_t ConnectionNumber();

// True once the open device went away (unplugged, or the other end of the
// line closed). From then on every transfer and wait fails at once without
// touching the device, until the next open clears it.
bool PortHungUp();

// "O dispositivo <path> deixou de responder (desconectado ou fechado)."
std::string DeviceGoneText(const std::string& path);

// Plain words for the last failed open (naming the device and, where it
// helps, how to fix it) or the transfer that lost the device; empty after a
// successful open.
const std::string& LastPortError();

// The last open that failed: the device it named, which kind of failure
// (LastPortError has its words), and which attempt it was (attempts are
// numbered from 1 for the run, so one failure is told from the next); a good
// open clears it (attempt 0).
struct OpenFailure {
    std::string device;
    platform::OpenFault fault = platform::OpenFault::None;
    uint64_t attempt = 0;
};
const OpenFailure& LastOpenFailure();

// Heard after every open (good or failed), close and loss of the device, so
// that a display of the port's state follows them without asking on a timer.
// One listener for the process; an empty one removes it.
void SetConnectionListener(std::function<void()> listener);

// Closes any connection and puts the link's own state back as at start:
// 19200 bit/s, no error, nothing queued (see ResetProtocolState).
void ResetLinkState();

} // namespace vr52lq
