/*
 * Builds tag frames and decides when each one goes out. Start makes every tag due at once; the
 * caller then sleeps until NextDue and asks TakeFrame for one frame, which picks the earliest tag,
 * counts it and sets its next turn. In protocol 2 each frame also starts a wait that ends through
 * Confirmed or by time running out. Nothing here locks, so the caller must serialise the calls.
 */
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
    // Cuts a longer tag and fills a shorter one on the right: "123" becomes "1230000000".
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
    // The check covers the ten tag characters only, not the header or the facility. Both bytes go
    // out as hex, four characters in all.
    const uint8_t tail[] = {facility, XorOf(tagText)};
    const wire::Bytes tailText = wire::HexText(tail, sizeof tail);
    frame.insert(frame.end(), header.begin(), header.end());
    frame.insert(frame.end(), tagText.begin(), tagText.end());
    frame.insert(frame.end(), tailText.begin(), tailText.end());
    frame.insert(frame.end(), {kCr, kLf, wire::kEtx});
    return frame;
}

void MasterMode::Start(int protocol, std::vector<MasterTag> tags, Clock::time_point now)
{
    protocol_ = protocol;
    tags_.clear();
    sent_.clear();
    for (MasterTag& tag : tags) {
        // The lower bound keeps an interval of zero or less from making the tag due again at once,
        // forever.
        tag.interval = std::max(tag.interval, kShortestInterval);
        const int count = std::max(tag.count, 0);
        tags_.push_back({std::move(tag), count, now});
    }
    awaitingConfirmation_ = false;
}

std::size_t MasterMode::nextTag() const
{
    std::size_t next = 0;
    // The strict comparison keeps the earlier entry when two are due at the same time.
    for (std::size_t i = 1; i < tags_.size(); ++i)
        if (tags_[i].due < tags_[next].due)
            next = i;
    return next;
}

std::optional<MasterMode::Clock::time_point> MasterMode::NextDue() const
{
    if (tags_.empty())
        return std::nullopt;
    const Clock::time_point due = tags_[nextTag()].due;
    return awaitingConfirmation_ ? std::max(due, confirmationDue_) : due;
}

// With a 100 ms interval, a frame due at 1000 ms and taken at 1030 leaves the next at 1100; taken
// at 1250, it leaves the next at 1250.
std::optional<wire::Bytes> MasterMode::TakeFrame(uint8_t facility, Clock::time_point now)
{
    const auto due = NextDue();
    if (!due || now < *due)
        return std::nullopt;
    const std::size_t next = nextTag();
    Schedule& schedule = tags_[next];
    wire::Bytes frame = MasterFrame(protocol_, schedule.tag.text, facility);
    ++sent_[schedule.tag.text];
    // Each tag keeps its own beat: a frame the line held back a little does
    // not push the next one back, one held back a whole interval does.
    schedule.due = std::max(schedule.due + schedule.tag.interval, now);
    awaitingConfirmation_ = protocol_ == 2;
    confirmationDue_ = now + std::chrono::milliseconds(kConfirmationWait);
    // A count of 0 skips the decrement and so never ends. After the erase `schedule` no longer
    // refers to this tag, so nothing below may use it.
    if (schedule.remaining > 0 && --schedule.remaining == 0)
        tags_.erase(tags_.begin() + static_cast<std::ptrdiff_t>(next));
    return frame;
}

void MasterMode::Confirmed(Clock::time_point)
{
    awaitingConfirmation_ = false;
}

// Counts outlive Stop and are cleared by the next Start. Tags with the same text share one count.
int MasterMode::FramesOf(const std::string& text) const
{
    const auto found = sent_.find(text);
    return found == sent_.end() ? 0 : found->second;
}

} // namespace vr52sim
