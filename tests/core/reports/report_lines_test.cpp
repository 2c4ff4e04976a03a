#include <gtest/gtest.h>

#include <array>

#include "reports/report_lines.h"

using namespace vr52lq;

TEST(ReportLines, SlaveAndCaptureLines)
{
    EXPECT_EQ(ReadTagLine("FF80000001", -2147483647), "Hexa: FF80000001 - Decimal: -2147483647");
    EXPECT_EQ(InputLines(true, false, true, true), (std::vector<std::string>{"E1: 1", "E2: 0", "E3: 1", "RELÉ: 1"}));
    EXPECT_EQ(CaptureLine(std::string("\x02" "0012345678\r\n\x03"), "0012345678", 305419896),
              "\x02" "0012345678\r\n\x03 - TAG: 0012345678 - Decimal: 305419896");
    EXPECT_EQ(CaptureLine("\x02\xC9", "\xC9", 0), "\x02\xC3\x89 - TAG: \xC3\x89 - Decimal: 0"); // reader bytes are 1252
    EXPECT_EQ(CommErrorText(0x0A), "Erro de comunicação!! byERR = 0A");
    EXPECT_EQ(TimeLine(12), "Tempo: 12 mS");
    EXPECT_EQ(SpeedLine(9600), "Velocidade da comunicação: 9600bps");
}

TEST(ReportLines, ActiveTagAnswerJoinsByInstruction)
{
    const std::array<uint8_t, 10> answer{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x20};
    const struct {
        uint8_t instruction;
        int32_t replyLength;
        const char* line;
    } cases[] = {
        {1, 16, "01.23.45.67"},
        {2, 16, "01.23.45.67"},
        {5, 0, "01.23.45.67"},
        {7, 16, "01.23.45.67"},
        {3, 16, "01.23.45.67.89.AB.CD.EF"},
        {4, 16, "01.23.45.67.89.AB.CD.EF"},
        {0, 9, "01.23.45.67."}, // an odd last character is left over
        {0, 1, ""},
        {0, 256, "01.23.45.67.89.AB.CD.EF.10.20."}, // never beyond the answer given
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActiveTagAnswerLine(c.instruction, answer, c.replyLength), c.line) << int(c.instruction);
}
