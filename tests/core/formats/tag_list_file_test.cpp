/*
 * Checks how a 16-byte tag record becomes a line of a tag list and back, and how a grid's two
 * cells become a line without the description being cut. Literal rows pin down each direction
 * first; generated records then go through both, so a loss in either one shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/tag_list_file.h"

using namespace std::string_literals;
using vr52lq::TagRecord;

namespace {

TagRecord record(uint8_t b0, uint8_t b1, uint8_t b2, const std::string& description)
{
    TagRecord r{};
    r[0] = b0;
    r[1] = b1;
    r[2] = b2;
    // Cuts the description at 13 bytes and fills a shorter one with blanks, so any length may be
    // passed.
    for (std::size_t i = 0; i < 13; ++i)
        r[3 + i] = static_cast<uint8_t>(i < description.size() ? description[i] : ' ');
    return r;
}

TEST(TagListFile, HeaderIsExactAndCaseSensitive)
{
    EXPECT_TRUE(vr52lq::IsTagListHeader("VR52LQ"));
    for (const char* wrong : {"vr52lq", "VR52LQ ", " VR52LQ", "VR52L", ""})
        EXPECT_FALSE(vr52lq::IsTagListHeader(wrong)) << '"' << wrong << '"';
}

struct UploadRow {
    std::string line;
    TagRecord expected;
};

TEST(TagListFile, UploadRowCutsFixedPositions)
{
    // Digits are read in pairs from the first six places, the seventh is skipped, and 13 places of
    // description follow. In a pair, a character that is no digit is passed over rather than read
    // as zero: "9b" gives 09, not 90, and "1Z" gives 01. A missing pair gives 00.
    const std::vector<UploadRow> rows = {
        {"9BEA85*AAA", record(0x9B, 0xEA, 0x85, "AAA")},
        {"000001*ABCDEFGHIJKLM", record(0, 0, 1, "ABCDEFGHIJKLM")},
        {"000002*ABCDEFGHIJKLMNOPQRST", record(0, 0, 2, "ABCDEFGHIJKLM")},
        {"9bea85*x", record(0x09, 0x00, 0x85, "x")}, // lower case is no digit
        {"123456", record(0x12, 0x34, 0x56, "")},
        {"123456#", record(0x12, 0x34, 0x56, "")},    // position 7 is not looked at
        {"FFFFFF#  X  ", record(0xFF, 0xFF, 0xFF, "  X  ")},
        {"12*AB", record(0x12, 0x0A, 0x0B, "")},      // a short tag cell: "*A" and "B" read as digits
        {"123", record(0x12, 0x03, 0x00, "")},
        {"", record(0, 0, 0, "")},
        {"0G1Z2-*\0\xE7"s, record(0x00, 0x01, 0x02, "\0\xE7"s)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(vr52lq::RecordFromLine(row.line), row.expected) << ::testing::PrintToString(row.line);
}

TEST(TagListFile, DownloadRowIsAlwaysTwentyCharactersWithBytesAsTheyAre)
{
    // Six digits, the star and 13 description bytes make the 20. The byte 05 keeps its leading
    // zero, without which the fixed places would shift.
    EXPECT_EQ(vr52lq::LineFromRecord(record(0x9B, 0xEA, 0x05, "AAA")), "9BEA05*AAA          ");
    const TagRecord odd = record(0x00, 0x0A, 0xFF, "\0\x01 \xFF\x7F"s);
    const std::string line = vr52lq::LineFromRecord(odd);
    EXPECT_EQ(line, "000AFF*\0\x01 \xFF\x7F        "s);
    EXPECT_EQ(line.size(), 20u);
}

TEST(TagListFile, DownloadRowReadsBackAsTheSameRecord)
{
    for (int seed = 0; seed < 64; ++seed) {
        TagRecord r{};
        for (std::size_t i = 0; i < r.size(); ++i) {
            // Spreads values over the whole byte range, zero and unprintable ones included; seed 0
            // starts 0, 101, 202, 47.
            auto b = static_cast<uint8_t>((seed * 37 + i * 101) & 0xFF);
            r[i] = (b == '\r' || b == '\n') ? 0 : b; // the line ending is the one byte a line cannot hold
        }
        EXPECT_EQ(vr52lq::RecordFromLine(vr52lq::LineFromRecord(r)), r) << seed;
    }
}

TEST(TagListFile, GridRowsKeepTheCellsUncut)
{
    EXPECT_EQ(vr52lq::GridSaveLine("12", "AB"), "12*AB");
    // Saving cuts the tag cell to six characters but leaves the description at its full length.
    EXPECT_EQ(vr52lq::GridSaveLine("9BEA85XYZ", "a description of 27 chars  "), "9BEA85*a description of 27 chars  ");
    EXPECT_EQ(vr52lq::GridSaveLine("", ""), "*");

    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(vr52lq::GridLoadRow("9BEA85*AAA          "), Row("9BEA85", "AAA          "));
    EXPECT_EQ(vr52lq::GridLoadRow("9BEA85*a description of 27 chars  "),
              Row("9BEA85", "a description of 27 chars  "));
    // Loading splits at fixed places, not at the star. A line of five characters therefore lands
    // whole in the tag cell, and the short tag saved above does not come back as it was.
    EXPECT_EQ(vr52lq::GridLoadRow("12*AB"), Row("12*AB", ""));
    EXPECT_EQ(vr52lq::GridLoadRow("9BEA85*"), Row("9BEA85", ""));
    EXPECT_EQ(vr52lq::GridLoadRow(""), Row("", ""));
}

} // namespace
