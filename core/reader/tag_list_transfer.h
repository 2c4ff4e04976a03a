#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formats/tag_list_file.h"

// Kept here for the process, in tag_list_transfer.cpp: the progress and
// cancel functions (until replaced; empty functions remove them), and what
// the last transfer left: whether it was cancelled, its side file and its
// refusal, which the next transfer clears as it starts. ResetProtocolState
// leaves them as they are.
namespace vr52lq {

inline constexpr uint16_t kDefaultListAddress = 0xB000;

// Writes one 128-byte block (8 records) at `address`; true on "OK".
bool CmdWriteListBlock(uint16_t address, std::span<const uint8_t, 128> block, uint8_t& err);
// Reads one block: one request, eight reply frames of 32 hex characters.
bool CmdReadListBlock(uint16_t address, std::span<uint8_t, 128> block, uint8_t& err);

// Progress of the transfers (the tag list tab's gauge): position and maximum.
using ListProgress = std::function<void(int position, int maximum)>;
void SetListProgress(ListProgress progress);

// Asked before every block of an upload or download: true ends the transfer
// there as a failure of the line would (false; a download keeps the records
// read so far in its side file), and ListTransferCancelled() then says so
// until the next transfer. An empty function never stops one.
using ListCancel = std::function<bool()>;
void SetListCancel(ListCancel cancel);
bool ListTransferCancelled();

// File to reader. Every line after the header is one record and counts in
// the list count. A file refused by TagListFileRefusal (missing, not a
// regular file, over 1 MiB), a UTF-8 file holding a character Windows-1252
// has not (ReadTagListLines), a wrong header, or a list that would run past
// the end of the reader's 16-bit memory from `listAddress` returns false with
// err untouched, nothing sent and the reason in LastListRefusal(). A header alone writes the address and a count
// of 0 and succeeds. Progress runs from 0 to the number of records, moving as
// each block is accepted. Throws FileError when the file cannot be read.
bool UploadTagList(int32_t listAddress, const std::string& fileName, uint8_t& err);

// Reader to file, written whole or not at all. On a failed block read the
// named file is not touched and, when whole blocks came before the failure,
// the header and their records are written beside it as "<stem>-parcial<ext>"
// ("lista.txt" -> "lista-parcial.txt"); see LastPartialListFile. Pauses 500 ms
// after every block; a device that goes away ends the pause and the transfer
// at once. Throws FileError when a file cannot be written, and
// before anything is sent when the target is not one WriteTextLines accepts
// or its folder takes no new file (CheckWritableTarget).
bool DownloadTagList(const std::string& fileName, uint8_t& err);

// The same transfers on records held in memory (a reader profile's list),
// with the same progress, cancelling and pause after every block read.
// UploadTagRecords refuses a list that would run past the end of the
// reader's memory (false, err untouched, nothing sent, LastListRefusal says
// why); otherwise it writes the address, the count and the blocks.
bool UploadTagRecords(int32_t listAddress, std::span<const TagRecord> records, uint8_t& err);
// Reads the list address, the count and every record. On a failure
// `records` holds those of the whole blocks read before it.
bool DownloadTagRecords(int32_t& listAddress, std::vector<TagRecord>& records, uint8_t& err);

// How far the last transfer got, to say where it stopped: the list address
// it wrote or read, whether that address alone and then the address and the
// count were written (or read), the records it was to move, and how many
// blocks moved whole.
struct ListTransferProgress {
    int32_t address = 0;
    bool addressOnly = false;
    bool addressAndCount = false;
    std::size_t records = 0;
    std::size_t blocks = 0;
};
ListTransferProgress LastListTransferProgress();

// Why the last upload refused its file before sending anything (UTF-8), or
// empty when it did not.
const std::string& LastListRefusal();

// Path of the side file the last download left, or empty (after a success,
// or a failure before any record came).
const std::string& LastPartialListFile();

} // namespace vr52lq
