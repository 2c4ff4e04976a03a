/*
 * Checks the frame rules on plain byte vectors, with no port open: BuildRequestFrame turns a head
 * address and a command block into a request, and CheckReply judges a received buffer against the
 * expected head. Good replies come from reply(), and the cases then spoil, cut or extend them to
 * see which code results. FrameChecksum also supplies expected sums here, so its arithmetic is
 * pinned by the literal frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "exchange/frame_exchange.h"
#include "exchange/frame_format.h"

using namespace vr52lq;
using Bytes = std::vector<uint8_t>;

namespace {
// A reply as a reader sends it: STX head RS length FS data ETX sum EOT.
Bytes reply(uint8_t head, Bytes data)
{
    // One byte cannot hold 256, so 255 stands for it; the plain cast would give 0, an empty reply.
    Bytes frame{STX, head, RS, static_cast<uint8_t>(data.size() == 256 ? 255 : data.size()), FS};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(ETX);
    // Summed once ETX is in and before EOT, so the sum covers STX to ETX.
    frame.push_back(FrameChecksum(frame));
    frame.push_back(EOT);
    return frame;
}
} // namespace

TEST(FrameFormat, RequestFramesAreByteExact)
{
    // The block holds the length before the command, the frame the other way round: 2, 'F' goes
    // out as 46 02.
    const struct {
        uint8_t head;
        Bytes block;
        Bytes frame;
    } cases[] = {
        {0xAA, {0, 'H'}, {0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04}},
        {0xAA, {2, 'F', 'L', 5}, {0x02, 0xAA, 0x1E, 0x46, 0x02, 0x1C, 0x4C, 0x05, 0x03, 0x82, 0x04}},
        {0x80, {1, 'D', 'S'}, {0x02, 0x80, 0x1E, 0x44, 0x01, 0x1C, 0x53, 0x03, 0x57, 0x04}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildRequestFrame(c.head, c.block), c.frame);

    // Length, command and 255 data bytes. Six bytes precede the data in the frame, so ETX lands at
    // 6 + 255 = 261, and the sum and EOT bring the size to 264.
    Bytes largest(257, 0xFF);
    largest[0] = 255;
    const Bytes frame = BuildRequestFrame(0xAA, largest);
    ASSERT_EQ(frame.size(), 264u);
    EXPECT_EQ(frame[261], ETX);
    EXPECT_EQ(frame[262], FrameChecksum(std::span(frame).first(262)));
    EXPECT_EQ(frame[263], EOT);
}

TEST(FrameFormat, ReplyCheckGivesTheCodeOfTheFirstFault)
{
    // Indexes used below: STX 0, head 1, RS 2, length 3, FS 4, data 5 and 6, ETX 7, sum 8, EOT 9.
    const Bytes ok = reply(0xAA, {'O', 'K'});
    auto with = [&](std::size_t at, uint8_t value) {
        Bytes frame = ok;
        frame[at] = value;
        return frame;
    };
    // The cases fix the order of the checks: under four bytes is no reply, a bad STX or RS wins
    // over a wrong head, and a short body is told apart from a wrong sum.
    const struct {
        const char* what;
        Bytes frame;
        uint8_t code;
    } cases[] = {
        {"good", ok, kErrNone},
        {"length 0", reply(0xAA, {}), kErrNone},
        {"length byte 255 is 256 bytes", reply(0xAA, Bytes(256, 'x')), kErrNone},
        {"trailing bytes are not looked at", [&] { Bytes f = ok; f.push_back(9); return f; }(), kErrNone},
        {"nothing", {}, kErrNoReply},
        {"three bytes", {STX, 0xAA, RS}, kErrNoReply},
        {"no STX", with(0, 0x03), kErrHeader},
        {"no RS", with(2, 0x1F), kErrHeader},
        {"no STX and another head", [&] { Bytes f = with(0, 0); f[1] = 0x80; return f; }(), kErrHeader},
        {"another head", with(1, 0x80), kErrHead},
        {"body short by one", Bytes(ok.begin(), ok.end() - 1), kErrBody},
        {"header alone", Bytes(ok.begin(), ok.begin() + 4), kErrBody},
        {"checksum off", with(8, static_cast<uint8_t>(ok[8] + 1)), kErrChecksum},
        {"data changed", with(5, 'X'), kErrChecksum},
        {"byte 4 enters the sum", with(4, 0), kErrChecksum},
        {"EOT place is not examined", with(9, 0), kErrNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckReply(c.frame, 0xAA), c.code) << c.what;
}
