#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/decoded_frame.h"

// The last lines of the frame monitor, for a view to show and save. Appending
// costs one move into a fixed ring; the oldest line gives way once it is full.
namespace vr52lq {

class FrameLog {
public:
    static constexpr std::size_t kCapacity = 10000;

    explicit FrameLog(std::size_t capacity = kCapacity);

    void Append(DecodedFrame frame);
    void Clear();

    std::size_t Size() const { return size_; }
    // 0 is the oldest line kept.
    const DecodedFrame& At(std::size_t index) const;
    // Lines ever appended since the last Clear, so a view can tell how many it
    // already shows and how many gave way.
    uint64_t Appended() const { return appended_; }

    // The log as a text file: every line kept, oldest first, each followed by
    // the bytes of its frame on a line of its own. Windows-1252 with CR LF,
    // like every file the terminal writes; written whole or not at all.
    // Throws FileError.
    void Save(const std::string& path) const;

private:
    std::vector<DecodedFrame> ring_;
    std::size_t capacity_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
    uint64_t appended_ = 0;
};

} // namespace vr52lq
