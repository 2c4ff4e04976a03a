#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simulated_reader.h"
#include "wire.h"

namespace vr52sim {

// Reader parameter numbers the reader keeps.
namespace param {
constexpr uint8_t kSerialNumber = 0;
constexpr uint8_t kHeadAddress = 5;
constexpr uint8_t kProtocol = 6;
constexpr uint8_t kFacility = 8;
constexpr uint8_t kListAddress = 9;
constexpr uint8_t kListCount = 11;
constexpr uint8_t kRelayTime = 13;
constexpr uint8_t kReadTimeout = 14;
} // namespace param

// Everything the reader remembers, as a plain record. Not thread-safe by
// itself: the owner guards it.
struct ReaderState {
    ReaderState();

    std::map<uint8_t, wire::Bytes> parameters; // number -> bytes, high first
    uint8_t supplyDelay = 0;                   // units of 100 ms
    std::optional<std::string> tag;            // the tag in front of the antenna
    bool e1 = false, e2 = false, e3 = false;
    bool relay = false;
    std::vector<std::string> pulses;
    int acknowledgements = 0;
    int beeps = 0;
    wire::Bytes memory;                        // 64 KiB of list memory
    ActiveTagState activeTag;

    uint8_t headAddress() const;
    uint8_t facility() const;
};

// How many bytes a parameter takes on the line; 0 for numbers the reader
// does not know.
std::size_t ParameterWidth(uint8_t number);

} // namespace vr52sim
