/*
 * Sends one packet to an active tag, times the exchange and turns the outcome into lines to show.
 * The three outcomes are tested in order: no answer, a refusal by the tag, then a normal answer.
 */
#include "active_tag/active_tag_answer.h"

#include <array>

#include "exchange/frame_exchange.h"
#include "link/tick_count.h"
#include "reports/report_lines.h"
#include "reader/active_tag.h"
#include "text/messages.h"

namespace vr52lq {
namespace {
// Room for the longest answer, the whole memory (instruction 0).
constexpr std::size_t kAnswerBytes = 301;
} // namespace

ActiveTagAnswer SendActiveTagPacket(uint8_t antenna, uint8_t responseTime, uint8_t instruction, uint8_t bitCount,
                                    std::span<const uint8_t> data, uint8_t& err)
{
    std::array<uint8_t, kAnswerBytes> answer{};
    ActiveTagAnswer result;
    const uint32_t start = GetTickCount();
    result.done = CmdActiveTag(antenna, responseTime, instruction, bitCount, data, answer, err);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x0000000C is
    // 28.
    result.ms = GetTickCount() - start;
    if (!result.done)
        return result;
    const std::string ms = std::to_string(result.ms);
    // A refusal still counts as done, so callers must look at both flags.
    result.refused = err == kErrTagRefused;
    if (result.refused) {
        result.lines = {msg::kTagErrorTime + ms};
        return result;
    }
    result.lines = {ActiveTagAnswerLine(instruction, answer, ReplyLength), msg::kCommOkTime + ms};
    return result;
}

} // namespace vr52lq
