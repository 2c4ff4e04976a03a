#include "master_mode.h"

#include <algorithm>

namespace vr52sim {
namespace {

constexpr std::size_t kTagLength = 10;
constexpr std::chrono::milliseconds kShortestInterval{10};
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;

wire::Bytes TenCharacters(const std::string& tag)
{
    wire::Bytes text = wire::Text(tag);
    text.resize(kTagLength, '0');
    return text;
}

uint8_t XorOf(const wire::Bytes& bytes)
{
    uint8_t x = 0;
    for (uint8_t b : bytes)
        x ^= b;
    return x;
}

} // namespace

wire::Bytes MasterFrame(int protocol, const std::string& tag, uint8_t facility)
{
    const wire::Bytes tagText = TenCharacters(tag);
    wire::Bytes frame{wire::kStx};
    frame.reserve(32); // also spares GCC 12 at -O2 a false -Warray-bounds on the inserts
    if (protocol == 0) {
        frame.insert(frame.end(), tagText.begin(), tagText.end());
        frame.insert(frame.end(), {kCr, kLf, wire::kEtx});
        return frame;
    }
    const wire::Bytes header = wire::Text("VR52L");
    const uint8_t tail[] = {facility, XorOf(tagText)};
    const wire::Bytes tailText = wire::HexText(tail, sizeof tail);
    frame.insert(frame.end(), header.begin(), header.end());
    frame.insert(frame.end(), tagText.begin(), tagText.end());
    frame.insert(frame.end(), tailText.begin(), tailText.end());
    frame.insert(frame.end(), {kCr, kLf, wire::kEtx});
    return frame;
}

void MasterMode::Start(int protocol, std::string tag, std::chrono::milliseconds interval, int count,
    Clock::time_point now)
{
    protocol_ = protocol;
    tag_ = std::move(tag);
    interval_ = std::max(interval, kShortestInterval);
    remaining_ = std::max(count, 0);
    running_ = true;
    awaitingConfirmation_ = false;
    nextDue_ = now;
}

std::optional<MasterMode::Clock::time_point> MasterMode::NextDue() const
{
    if (!running_)
        return std::nullopt;
    return nextDue_;
}

std::optional<wire::Bytes> MasterMode::TakeFrame(uint8_t facility, Clock::time_point now)
{
    if (!running_ || now < nextDue_)
        return std::nullopt;
    lastFrame_ = now;
    awaitingConfirmation_ = protocol_ == 2;
    nextDue_ = now + (awaitingConfirmation_ ? std::chrono::milliseconds(kConfirmationWait) : interval_);
    if (remaining_ > 0 && --remaining_ == 0)
        running_ = false;
    return MasterFrame(protocol_, tag_, facility);
}

void MasterMode::Confirmed(Clock::time_point now)
{
    if (!awaitingConfirmation_)
        return;
    awaitingConfirmation_ = false;
    nextDue_ = std::max(now, lastFrame_ + interval_);
}

} // namespace vr52sim
