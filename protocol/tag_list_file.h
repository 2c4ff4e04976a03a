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

bool IsTagListHeader(const std::string& line); // exact, case-sensitive

// Upload row: positions 1-6 in pairs through HexTextToInt, description from
// position 8 cut to 13 and padded with blanks.
TagRecord RecordFromLine(const std::string& line);
// Download row: ByteToHex of the three tag bytes, "*", the 13 bytes as they are.
std::string LineFromRecord(const TagRecord& record);
// Grid save row: first six characters of the tag cell, "*", the whole description.
std::string GridSaveLine(const std::string& tagCell, const std::string& description);
// Grid load row: positions 1-6 to the tag cell, 8 on to the description.
std::pair<std::string, std::string> GridLoadRow(const std::string& line);

} // namespace vr52lq
