/*
 * Emulates the active tag's side of the radio link. RunActiveTagPacket checks a packet's length,
 * bit count and check nibble, then Carry picks the operation from the control byte and works on
 * the caller's ActiveTagState, the only thing kept between packets. A packet that fails a test is
 * answered "ERRO" and leaves that state as it was.
 */
#include "active_tag_radio.h"

#include <algorithm>
#include <optional>
#include <span>

namespace vr52sim {
namespace {

using wire::Bytes;
using Page = std::array<uint8_t, 8>;
using Id = std::array<uint8_t, 4>;

constexpr std::size_t kPageCount = 16;
constexpr uint8_t kFactoryKey[2] = {0x97, 0x2B};

enum Instruction : uint8_t {
    kReadAll = 0,
    kWriteFactoryId = 1,
    kReadFactoryId = 2,
    kWritePage = 3,
    kReadPage = 4,
    kWriteUserId = 5,
    kReadUserId = 6,
    kEraseAll = 7,
};

Bytes Erro() { return wire::Text("ERRO"); }

Bytes Answer(const Page& page) { return wire::HexText(page.data(), page.size()); }

// An ID answer is eight bytes; the tag puts the ID first and zeros after it.
Bytes Answer(const Id& id)
{
    Page page{};
    std::copy(id.begin(), id.end(), page.begin());
    return Answer(page);
}

// Needs at least four bytes; both callers check the size first.
Id LastFour(std::span<const uint8_t> data)
{
    Id id{};
    std::copy(data.end() - 4, data.end(), id.begin());
    return id;
}

Bytes ReadAll(const ActiveTagState& tag)
{
    Bytes all;
    for (const Page& page : tag.pages)
        all.insert(all.end(), page.begin(), page.end());
    return wire::HexText(all);
}

// Takes the two key bytes and then the four ID bytes, nothing more or less. With storeOtherId set,
// the tag keeps that ID instead of the one sent, and answerStoredId decides which of the two the
// answer shows, so a write that went wrong can be reported or hidden.
Bytes WriteFactoryId(ActiveTagState& tag, std::span<const uint8_t> data)
{
    if (data.size() != 6 || !std::equal(std::begin(kFactoryKey), std::end(kFactoryKey), data.begin()))
        return Erro();
    const Id written = LastFour(data);
    tag.factoryId = tag.storeOtherId.value_or(written);
    return Answer(tag.answerStoredId ? tag.factoryId : written);
}

Bytes WritePage(ActiveTagState& tag, std::span<const uint8_t> data)
{
    // One byte of page number and eight of content; bytes after the ninth are ignored.
    if (data.size() < 9 || data[0] >= kPageCount)
        return Erro();
    Page& page = tag.pages[data[0]];
    std::copy(data.begin() + 1, data.begin() + 9, page.begin());
    return Answer(page);
}

Bytes ReadPage(const ActiveTagState& tag, std::span<const uint8_t> data)
{
    // A request without a page number reads page 0.
    const uint8_t number = data.empty() ? 0 : data[0];
    if (number >= kPageCount)
        return Erro();
    return Answer(tag.pages[number]);
}

Bytes WriteUserId(ActiveTagState& tag, std::span<const uint8_t> data)
{
    if (data.size() < 4)
        return Erro();
    tag.userId = LastFour(data);
    return Answer(tag.userId);
}

Bytes EraseAll(ActiveTagState& tag)
{
    // Only the pages are cleared; the factory and user IDs stay.
    tag.pages = {};
    return Answer(Page{});
}

Bytes Carry(ActiveTagState& tag, uint8_t instruction, std::span<const uint8_t> data)
{
    switch (instruction) {
    case kReadAll:
        return ReadAll(tag);
    case kWriteFactoryId:
        return WriteFactoryId(tag, data);
    case kReadFactoryId:
        return Answer(tag.factoryId);
    case kWritePage:
        return WritePage(tag, data);
    case kReadPage:
        return ReadPage(tag, data);
    case kWriteUserId:
        return WriteUserId(tag, data);
    case kReadUserId:
        return Answer(tag.userId);
    // The caller masks the instruction to three bits, so only kEraseAll gets here.
    default:
        return EraseAll(tag);
    }
}

} // namespace

uint8_t PacketCheck(uint8_t control, const uint8_t* data, std::size_t count)
{
    unsigned e = 0x85 ^ control;
    for (std::size_t i = 0; i < count; ++i)
        e ^= data[i];
    // For control 0x02 and no data, e is 0x87, becomes 0xDA here, and the two nibbles 0xD and 0xA
    // fold into 0x70.
    if (e >= 0x80)
        e = (e + 0x53) & 0xFF;
    return static_cast<uint8_t>(((e & 0xF0) ^ ((e & 0x0F) << 4)) & 0xF0);
}

Bytes RunActiveTagPacket(ActiveTagState& tag, const Bytes& packet)
{
    // bit count, control byte, n data bytes, check: 12 + 8n bits on the radio.
    if (packet.size() < 3 || tag.answerErro)
        return Erro();
    const std::size_t n = packet.size() - 3;
    const uint8_t control = packet[1];
    const std::span<const uint8_t> data(packet.data() + 2, n);
    // The count is a single byte, so 30 data bytes (252 bits) are the most a packet can carry; 31
    // would need 260 and never match.
    if (packet[0] != 12 + 8 * n || packet.back() != PacketCheck(control, data.data(), n))
        return Erro();
    return Carry(tag, control & 0x07, data);
}

} // namespace vr52sim
