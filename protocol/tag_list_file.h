#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The tag list text file: header "VR52LQ", then one record per line:
// six hexadecimal digits, "*", the description.
namespace vr52lq {

inline constexpr const char* kTagListHeader = "VR52LQ";
using TagRecord = std::array<uint8_t, 16>; // 3 tag bytes, 13 description bytes
inline constexpr std::size_t kTagBytes = 3;
inline constexpr std::size_t kDescriptionBytes = 13;

bool IsTagListHeader(const std::string& line); // exact, case-sensitive

// Upload row: positions 1-6 in pairs through HexTextToInt, description from
// position 8 cut to 13 and padded with blanks. Position 7 is not looked at.
// A line shorter than six characters still gives a record: each pair is read
// from what the line holds there (a missing position is no digit, so "12"
// gives 12 00 00 and "123" gives 12 03 00), and the description is 13 blanks.
TagRecord RecordFromLine(const std::string& line);
// Download row: ByteToHex of the three tag bytes, "*", the 13 bytes as they
// are, whatever their values: always 20 characters.
std::string LineFromRecord(const TagRecord& record);
// Grid save row: first six characters of the tag cell, "*", the whole description.
std::string GridSaveLine(const std::string& tagCell, const std::string& description);
// Grid load row: positions 1-6 to the tag cell, 8 on to the description, both
// uncut and untrimmed; a shorter line gives what it holds there.
std::pair<std::string, std::string> GridLoadRow(const std::string& line);

} // namespace vr52lq
