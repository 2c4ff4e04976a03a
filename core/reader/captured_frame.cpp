#include "reader/captured_frame.h"

#include <algorithm>

#include "text/hex_text.h"

namespace vr52lq {
namespace {
constexpr std::size_t kTagLength = 10;

// Where the ten tag characters start in the frame, STX being byte 0.
std::size_t tagStart(uint8_t protocol)
{
    return protocol == 0 ? 1 : 6;
}

struct Cut {
    std::size_t head, tag, tail;
};

Cut cutOf(uint8_t protocol, std::size_t size)
{
    const std::size_t tag = std::min(tagStart(protocol), size);
    return {std::min<std::size_t>(1, tag), tag, std::min(tag + kTagLength, size)};
}
} // namespace

int CapturedFrameLength(uint8_t protocol)
{
    return protocol == 0 ? 14 : 23;
}

std::string_view CapturedFrame::Head() const
{
    const Cut cut = cutOf(protocol, bytes.size());
    return std::string_view(bytes).substr(cut.head, cut.tag - cut.head);
}

std::string_view CapturedFrame::Tag() const
{
    const Cut cut = cutOf(protocol, bytes.size());
    return std::string_view(bytes).substr(cut.tag, cut.tail - cut.tag);
}

std::string_view CapturedFrame::Tail() const
{
    return std::string_view(bytes).substr(cutOf(protocol, bytes.size()).tail);
}

CapturedFrame CutCapturedFrame(uint8_t protocol, Win1252Text bytes)
{
    CapturedFrame frame{protocol, std::move(bytes), 0};
    frame.value = static_cast<int32_t>(static_cast<uint32_t>(HexTextToInt(frame.Tag())));
    return frame;
}

} // namespace vr52lq
