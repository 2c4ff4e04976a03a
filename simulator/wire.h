#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reader's line format: request frames from the host, reply frames back.
namespace vr52sim::wire {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;
constexpr uint8_t kEot = 0x04;
constexpr uint8_t kFs = 0x1C;
constexpr uint8_t kRs = 0x1E;
constexpr uint8_t kGenericAddress = 0xAA;
constexpr std::size_t kRequestOverhead = 9; // STX addr RS cmd L FS .. ETX sum EOT
constexpr std::size_t kReplyOverhead = 8;   // STX addr RS L FS .. ETX sum EOT
constexpr std::size_t kLargestReplyData = 256;

uint8_t Sum(const uint8_t* bytes, std::size_t count);

struct Request {
    uint8_t address = 0;
    uint8_t command = 0;
    Bytes data;
};

// A whole request frame with the right layout and checksum, or nothing.
std::optional<Request> ParseRequest(const Bytes& frame);

// A reply frame carrying `data`. The length byte 255 stands for 256 data
// bytes, so a 255-byte answer cannot be told apart from a 256-byte one: it is
// padded with a blank to 256. Data beyond 256 bytes are cut.
Bytes ReplyFrame(uint8_t address, Bytes data);

Bytes Text(std::string_view text);
// Two upper-case hexadecimal characters per byte, most significant first.
Bytes HexText(const uint8_t* bytes, std::size_t count);
inline Bytes HexText(const Bytes& bytes) { return HexText(bytes.data(), bytes.size()); }

} // namespace vr52sim::wire
