#pragma once
#include <cstdint>
#include <span>
#include <vector>

// A third implementation of the serial link's platform boundary, for the fuzz
// targets: no device, no waiting. The reader's side is a script of byte
// chunks; each chunk becomes readable once the terminal has written one more
// whole request (EOT last), the first one at once when `unprompted` is set
// (frames the reader sends by itself). A wait for input with none left moves
// the tick counter on by the whole wait, so the 5 s limits pass in no time.
// After the script, the line is silent, or hung up when `hangUp` is set.
namespace scripted {

struct Script {
    std::vector<std::vector<uint8_t>> chunks;
    bool unprompted = false;
    bool hangUp = false;
};

// Starts a fresh line with `script`; forgets what was written.
void Load(Script script);

// Everything the terminal wrote since Load.
const std::vector<uint8_t>& Written();

// Cuts fuzz input into a script: byte 0 holds the flags (bit 0 unprompted,
// bit 1 hang up), then chunks each led by a two-byte big-endian length.
Script Parse(std::span<const uint8_t> data);

} // namespace scripted
