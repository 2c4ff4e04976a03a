#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/win1252.h"

// The tag list text file: header "VR52LQ", then one record per line:
// six hexadecimal digits, "*", the description.
namespace vr52lq {

inline constexpr const char* kTagListHeader = "VR52LQ";
using TagRecord = std::array<uint8_t, 16>; // 3 tag bytes, 13 description bytes
inline constexpr std::size_t kTagBytes = 3;
inline constexpr std::size_t kDescriptionBytes = 13;

// The file's lines as Windows-1252, as every reader of a list file takes
// them (ReadTextLinesAsWin1252: a list saved as UTF-8 is converted). Returns
// empty, or why the file cannot be taken, naming it and the line; `lines` is
// then empty. Throws FileError when it cannot be read.
std::string ReadTagListLines(const std::string& fileName, std::vector<Win1252Text>& lines);

bool IsTagListHeader(const Win1252Text& line); // exact, case-sensitive

// No list file larger than this is read into memory: the reader's whole
// 16-bit memory holds 4096 records, some 100 KB of lines even with long
// descriptions.
inline constexpr std::uintmax_t kMaxTagListFileBytes = 1024 * 1024;

// Why `fileName` cannot be read as a list (UTF-8, naming it): missing, not a
// regular file (a device, a FIFO, a folder), or over kMaxTagListFileBytes.
// Empty when it may be read. A symbolic link counts as what it points to.
std::string TagListFileRefusal(const std::string& fileName);

// Upload row: positions 1-6 in pairs through HexTextToInt, description from
// position 8 cut to 13 and padded with blanks. Position 7 is not looked at.
// A line shorter than six characters still gives a record: each pair is read
// from what the line holds there (a missing position is no digit, so "12"
// gives 12 00 00 and "123" gives 12 03 00), and the description is 13 blanks.
TagRecord RecordFromLine(const Win1252Text& line);
// Download row: ByteToHex of the three tag bytes, "*", the 13 bytes as they
// are, whatever their values: always 20 characters.
Win1252Text LineFromRecord(const TagRecord& record);
// Grid save row: first six characters of the tag cell, "*", the whole description.
Win1252Text GridSaveLine(const Win1252Text& tagCell, const Win1252Text& description);
// Grid load row: positions 1-6 to the tag cell, 8 on to the description, both
// uncut and untrimmed; a shorter line gives what it holds there.
std::pair<Win1252Text, Win1252Text> GridLoadRow(const Win1252Text& line);

} // namespace vr52lq
