/*
 * Keeps recent frames in a ring and writes them out as text. The vector grows to its capacity,
 * after which each new frame overwrites the oldest slot and `first_` moves on.
 */
#include "monitor/frame_log.h"

#include <algorithm>
#include <utility>

#include "files/text_file.h"
#include "monitor/frame_line.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
constexpr const char* kRawIndent = "            bytes: ";

// Every text of a line has a Windows-1252 form (data bytes arrive as
// Windows-1252 and our own words are Portuguese); anything else becomes "?".
std::string toFileText(const std::string& utf8)
{
    std::string bytes;
    if (Utf8ToWin1252(utf8, bytes))
        return bytes;
    std::string safe = utf8;
    std::replace_if(safe.begin(), safe.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
    return safe;
}
} // namespace

// A capacity of at least 1 keeps the modulo in Append valid.
FrameLog::FrameLog(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1))
{
    ring_.reserve(capacity_);
}

void FrameLog::Append(DecodedFrame frame)
{
    ++appended_;
    if (ring_.size() < capacity_) {
        ring_.push_back(std::move(frame));
        ++size_;
        return;
    }
    ring_[first_] = std::move(frame);
    first_ = (first_ + 1) % capacity_;
}

void FrameLog::Clear()
{
    ring_.clear();
    first_ = 0;
    size_ = 0;
    appended_ = 0;
}

const DecodedFrame& FrameLog::At(std::size_t index) const
{
    // The log must not be empty. With capacity 3 and four appends, `first_` is 1, so index 0 reads
    // slot 1 and index 2 reads slot 0.
    return ring_[(first_ + index) % ring_.size()];
}

void FrameLog::Save(const std::string& path) const
{
    std::vector<std::string> lines;
    lines.reserve(size_ * 2);
    for (std::size_t i = 0; i < size_; ++i) {
        const DecodedFrame& f = At(i);
        lines.push_back(toFileText(FrameLine(f)));
        if (!f.bytes.empty())
            lines.push_back(kRawIndent + RawBytesText(f));
    }
    WriteTextLines(path, lines);
}

} // namespace vr52lq
