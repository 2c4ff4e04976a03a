#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vr52lq {

inline constexpr uint16_t kDefaultListAddress = 0xB000;

// Writes one 128-byte block (8 records) at `address`; true on "OK".
bool CmdWriteListBlock(uint16_t address, std::span<const uint8_t, 128> block, uint8_t& err);
// Reads one block: one request, eight reply frames of 32 hex characters.
bool CmdReadListBlock(uint16_t address, std::span<uint8_t, 128> block, uint8_t& err);

// Progress of the transfers (the tag list tab's gauge): position and maximum.
using ListProgress = std::function<void(int position, int maximum)>;
void SetListProgress(ListProgress progress);

// File to reader. A missing file or a wrong header returns false with err
// untouched and nothing sent. Throws FileError when the file cannot be read.
bool UploadTagList(int32_t listAddress, const std::string& fileName, uint8_t& err);

// Reader to file, written whole or not at all. On a failed block read the
// named file is not touched and the records read so far are kept in a side
// file (see LastPartialListFile). Throws FileError when a file cannot be written.
bool DownloadTagList(const std::string& fileName, uint8_t& err);

// Path of the side file the last failed download left, or empty.
const std::string& LastPartialListFile();

} // namespace vr52lq
