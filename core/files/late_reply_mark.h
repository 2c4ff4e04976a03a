#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The note, kept per serial device between runs of the program, that a reply
// may still come on that device's line: an exchange that gave up on its reply
// leaves it, the next exchange on the same device (in this run or the next)
// waits it out and removes it. One small file a device in the user's runtime
// folder ("vr52lq-resposta-<16 hex digits>.txt", the digits naming the
// device), written whole: the device's path, then until when, in
// milliseconds of the wall clock since 1970. Nothing here fails loudly: a
// note that cannot be kept costs only the protection it gives.
namespace vr52lq {

// The file that holds the note for `device`; empty when the user has no
// runtime folder, and then no note is kept.
std::string LateReplyMarkPath(const std::string& device);

// Notes that a reply may come on `device`'s line for the next `msLeft` ms.
void WriteLateReplyMark(const std::string& device, uint32_t msLeft);

// Milliseconds the note for `device` has left, at most `longestMs` (a clock
// set back cannot stretch it); nullopt when there is no note for it, or one
// that cannot be read. A note whose time is over reads as 0.
std::optional<uint32_t> LateReplyMarkLeft(const std::string& device, uint32_t longestMs);

void RemoveLateReplyMark(const std::string& device);

} // namespace vr52lq
