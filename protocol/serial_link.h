#pragma once
#include <cstdint>
#include <string>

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
// next ReadPort. A device that goes away ends the wait at once.
int32_t WaitInputQueue(int32_t count, uint32_t timeoutMs);

// Plain words for the last failed open (naming the device and, where it
// helps, how to fix it) or the last transfer that lost the device.
const std::string& LastPortError();

} // namespace vr52lq
