#include "reports/report_lines.h"

#include <algorithm>

#include "text/hex_text.h"
#include "text/messages.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
std::size_t shownAnswerBytes(uint8_t instruction, int32_t replyLength)
{
    switch (instruction & 7) {
    case 0: return static_cast<std::size_t>(std::max(replyLength, 0) / 2);
    case 3:
    case 4: return 8;
    default: return 4;
    }
}
} // namespace

std::string ReadTagLine(std::string_view tagText, int32_t value)
{
    return msg::kHexaPrefix + Win1252ToUtf8(tagText) + msg::kDecimalInfix + std::to_string(value);
}

std::vector<std::string> InputLines(bool e1, bool e2, bool e3, bool relay)
{
    const bool levels[] = {e1, e2, e3, relay};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 4; ++i)
        lines.push_back(std::string(msg::kInputLabels[i]) + (levels[i] ? "1" : "0"));
    return lines;
}

std::string CaptureLine(std::string_view frameText, std::string_view tagText, int32_t value)
{
    return Win1252ToUtf8(frameText) + msg::kTagInfix + Win1252ToUtf8(tagText) + msg::kDecimalInfix +
           std::to_string(value);
}

std::string ActiveTagAnswerLine(uint8_t instruction, std::span<const uint8_t> answer, int32_t replyLength)
{
    const std::size_t count = std::min(shownAnswerBytes(instruction, replyLength), answer.size());
    const bool wholeMemory = (instruction & 7) == 0;
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && !wholeMemory)
            line += '.';
        line += ByteToHex(answer[i]);
        if (wholeMemory)
            line += '.';
    }
    return line;
}

std::string CommErrorText(uint8_t err)
{
    return msg::kCommError + ByteToHex(err);
}

std::string TimeLine(uint32_t ms)
{
    return msg::kTimeLinePrefix + std::to_string(ms) + msg::kTimeLineSuffix;
}

std::string SpeedLine(int32_t baud)
{
    return msg::kSpeedLinePrefix + std::to_string(baud) + msg::kSpeedLineSuffix;
}

} // namespace vr52lq
