/*
 * Reads a write-ahead log directly from its file, without opening the database. One checksum runs
 * from the header through the frames in file order, so a frame is accepted only if everything
 * before it was intact. Page numbers wait in `uncommitted` until a commit frame moves them to the
 * result, and the walk stops at the first frame that is short, stale or does not match.
 */
#include "wal_pages.h"

#include <array>
#include <fstream>
#include <vector>

#include "os/utf8_path.h"

namespace vr52lq::record {
namespace {
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr uint32_t kMagic = 0x377f0682; // the low bit: checksums of big-endian words

uint32_t bigEndian(const unsigned char* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

uint32_t littleEndian(const unsigned char* at)
{
    return uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
}

// SQLite's running checksum over 8-byte steps.
struct Checksum {
    bool bigEndianWords = true;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    // The order matters: s2 takes in the s1 just updated. From zero, the words 1 and 2 give s1 = 1
    // and s2 = 3; the same pair again gives 5 and 10. Sums wrap at 32 bits.
    void add(const unsigned char* bytes, std::size_t size)
    {
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            const uint32_t x0 = bigEndianWords ? bigEndian(bytes + i) : littleEndian(bytes + i);
            const uint32_t x1 = bigEndianWords ? bigEndian(bytes + i + 4) : littleEndian(bytes + i + 4);
            s1 += x0 + s2;
            s2 += x1 + s1;
        }
    }
    // The stored sums are big-endian whichever word order the checksum itself uses.
    bool matches(const unsigned char* at) const { return bigEndian(at) == s1 && bigEndian(at + 4) == s2; }
};
} // namespace

std::optional<WalPages> ReadWalPages(const std::string& walPath)
{
    std::ifstream in(vr52lq::platform::PathFromUtf8(walPath), std::ios::binary);
    std::array<unsigned char, kHeaderSize> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), kHeaderSize))
        return std::nullopt;
    const uint32_t magic = bigEndian(header.data());
    const uint32_t pageSize = bigEndian(header.data() + 8);
    // The size has to be a power of two: 4096 & 4095 is 0, while 1000 is refused. It is checked
    // before it sizes the frame buffer.
    if ((magic & ~1u) != kMagic || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return std::nullopt;
    Checksum sum{(magic & 1u) != 0};
    sum.add(header.data(), 24);
    if (!sum.matches(header.data() + 24))
        return std::nullopt;
    WalPages found{pageSize, 0, {}};
    std::set<uint32_t> uncommitted;
    std::vector<unsigned char> frame(kFrameHeaderSize + pageSize);
    while (in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
        // Frames repeat the header's two salts; ones left from before the log was restarted carry
        // older salts and end the walk.
        if (bigEndian(frame.data() + 8) != bigEndian(header.data() + 16) ||
            bigEndian(frame.data() + 12) != bigEndian(header.data() + 20))
            break;
        sum.add(frame.data(), 8);
        sum.add(frame.data() + kFrameHeaderSize, pageSize);
        if (!sum.matches(frame.data() + 16))
            break;
        uncommitted.insert(bigEndian(frame.data()));
        // Only a commit frame has a size here. Pages 3 and 5, the latter with size 8, then page 7
        // with 0, give {3, 5} and 8 pages. merge() leaves behind pages already found, hence the
        // clear().
        if (const uint32_t commitPages = bigEndian(frame.data() + 4); commitPages != 0) {
            found.databasePages = commitPages;
            found.pages.merge(uncommitted);
            uncommitted.clear();
        }
    }
    if (found.databasePages == 0)
        return std::nullopt;
    return found;
}

} // namespace vr52lq::record
