#include "reader/tag_list_transfer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

#include "exchange/frame_exchange.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "link/serial_link.h"
#include "os/utf8_path.h"
#include "reader/reader_commands.h"
#include "text/hex_text.h"

namespace vr52lq {
namespace {

constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kRecordsPerBlock = kBlockSize / kRecordSize;
constexpr std::size_t kReplyData = 5; // ReplyBuffer byte of the first data character
// The reader is given this rest after every block read, the last one included.
constexpr uint32_t kPauseAfterBlockMs = 500;

ListProgress progressSink;
ListCancel cancelSink;
bool transferCancelled = false;
ListTransferProgress transferProgress;
std::string partialListFile;
std::string listRefusal;

// Asked before each block: a transfer stops between blocks, never inside one.
bool stopAsked()
{
    // Each answer replaces the one before; a true stays visible to ListTransferCancelled only
    // because writeBlocks and readBlocks return at once on it.
    transferCancelled = cancelSink && cancelSink();
    return transferCancelled;
}

void report(std::size_t position, std::size_t maximum)
{
    if (progressSink)
        progressSink(static_cast<int>(position), static_cast<int>(maximum));
}

void fillRequest(uint8_t command, uint8_t sub, uint16_t address, std::span<const uint8_t> data)
{
    // The length byte is 3 plus the data: 3 for a read request, 131 for a full block, whose bytes
    // fill CommandBlock up to index 132.
    CommandBlock[0] = static_cast<uint8_t>(3 + data.size());
    CommandBlock[1] = command;
    CommandBlock[2] = sub;
    CommandBlock[3] = static_cast<uint8_t>(address >> 8);
    CommandBlock[4] = static_cast<uint8_t>(address & 0xFF);
    std::copy(data.begin(), data.end(), CommandBlock.begin() + 5);
}

bool replyIsOk()
{
    return ReplyBuffer[kReplyData] == 'O' && ReplyBuffer[kReplyData + 1] == 'K';
}

// One reply frame's 32 hexadecimal characters into the record's 16 bytes.
void decodeRecord(std::span<uint8_t, kRecordSize> record)
{
    for (std::size_t i = 0; i < kRecordSize; ++i) {
        // Each byte takes two characters: record byte 2 comes from ReplyBuffer[9] and
        // ReplyBuffer[10].
        const auto* pair = reinterpret_cast<const char*>(&ReplyBuffer[kReplyData + 2 * i]);
        record[i] = static_cast<uint8_t>(HexTextToInt(std::string_view(pair, 2)) & 0xFF);
    }
}

// The list must lie within the reader's 16-bit address space: past its end the
// addresses would wrap and the blocks land over whatever the reader keeps at 0.
bool fitsInMemory(int32_t listAddress, std::size_t records)
{
    constexpr std::size_t kAddressSpace = 0x10000;
    // Testing for a negative address first keeps the cast to size_t meaningful. From 0xB000 there
    // are 0x5000 bytes left, room for 1280 records. Even from address 0 at most 4096 pass, so the
    // count fits the 16 bits UploadTagRecords sends it in.
    return listAddress >= 0 && static_cast<std::size_t>(listAddress) + records * kRecordSize <= kAddressSpace;
}

std::string refusalForSize(int32_t listAddress, std::size_t records)
{
    const std::size_t room = listAddress < 0 ? 0 : (0x10000 - static_cast<std::size_t>(listAddress)) / kRecordSize;
    return "A lista de " + std::to_string(records) + " registros não cabe na memória do leitor a partir do endereço $" +
           ByteToHex(static_cast<uint8_t>(listAddress >> 8)) + ByteToHex(static_cast<uint8_t>(listAddress)) +
           " (cabem " + std::to_string(room) + ").";
}

// Sends the records block by block; stops at the first block not accepted.
bool writeBlocks(uint16_t address, std::span<const TagRecord> records, uint8_t& err)
{
    std::array<uint8_t, kBlockSize> block{};
    std::size_t filled = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::copy(records[r].begin(), records[r].end(), block.begin() + filled);
        filled += kRecordSize;
        const bool last = r + 1 == records.size();
        // A block goes out when it is full or the records end: ten records make one block of eight
        // and one of two, the latter padded with 96 zero bytes. An empty list never enters the
        // loop and sends no block.
        if (filled < kBlockSize && !last)
            continue;
        std::fill(block.begin() + filled, block.end(), 0); // unused records of a last, partial block
        // The cancel question comes first, so a cancelled transfer sends nothing more and leaves
        // err as it was.
        if (stopAsked() || !CmdWriteListBlock(address, block, err))
            return false;
        ++transferProgress.blocks;
        report(r + 1, records.size());
        // After a block at 0xFF80 this wraps to 0, which does no harm when that block was the
        // last.
        address = static_cast<uint16_t>(address + kBlockSize);
        filled = 0;
    }
    return true;
}

// Reads `count` records from `address` on into `records`; false at the first
// block that does not arrive whole, whose records are then not taken.
bool readBlocks(uint16_t address, std::size_t count, std::vector<TagRecord>& records, uint8_t& err)
{
    std::size_t taken = 0;
    while (taken < count) {
        std::array<uint8_t, kBlockSize> block{};
        if (stopAsked() || !CmdReadListBlock(address, block, err))
            return false;
        // Blocks are always read whole, but only `count` records are kept: with a count of ten,
        // the second block gives its first two and the rest is dropped.
        for (std::size_t k = 0; k < kRecordsPerBlock && taken < count; ++k, ++taken) {
            TagRecord record{};
            std::copy_n(block.begin() + k * kRecordSize, kRecordSize, record.begin());
            records.push_back(record);
            report(taken + 1, count);
        }
        ++transferProgress.blocks;
        address = static_cast<uint16_t>(address + kBlockSize);
        PauseOnLink(kPauseAfterBlockMs);
    }
    return true;
}

std::vector<std::string> listLines(const std::vector<TagRecord>& records)
{
    // The header goes first because UploadTagList refuses a file that does not begin with it.
    std::vector<std::string> lines{kTagListHeader};
    lines.reserve(records.size() + 1);
    for (const TagRecord& record : records)
        lines.push_back(LineFromRecord(record));
    return lines;
}

// "lista.txt" -> "lista-parcial.txt", beside the chosen file.
std::string partialNameFor(const std::string& fileName)
{
    std::filesystem::path path = platform::PathFromUtf8(fileName);
    const std::u8string extension = path.extension().u8string();
    path.replace_filename(path.stem().u8string() + u8"-parcial" + extension);
    return platform::Utf8FromPath(path);
}

} // namespace

bool CmdWriteListBlock(uint16_t address, std::span<const uint8_t, 128> block, uint8_t& err)
{
    fillRequest('G', 'G', address, block);
    if (!SendRequest(err) || !ReceiveReply(err))
        return false;
    // A reply can arrive whole and still not be "OK", so false here does not by itself mean that
    // the exchange failed.
    return replyIsOk();
}

bool CmdReadListBlock(uint16_t address, std::span<uint8_t, 128> block, uint8_t& err)
{
    std::fill(block.begin(), block.end(), 0);
    fillRequest('G', 'L', address, {});
    if (!SendRequest(err))
        return false;
    // All eight frames are received even when the caller wants fewer records, as they all answer
    // the one request. Each is decoded before the next ReceiveReply. On a failure the block holds
    // the frames decoded so far and zeros after them.
    for (std::size_t k = 0; k < kRecordsPerBlock; ++k) {
        if (!ReceiveReply(err))
            return false;
        decodeRecord(block.subspan(k * kRecordSize).first<kRecordSize>());
    }
    return true;
}

void SetListProgress(ListProgress progress)
{
    progressSink = std::move(progress);
}

void SetListCancel(ListCancel cancel)
{
    cancelSink = std::move(cancel);
}

bool ListTransferCancelled()
{
    return transferCancelled;
}

bool UploadTagRecords(int32_t listAddress, std::span<const TagRecord> records, uint8_t& err)
{
    transferCancelled = false;
    transferProgress = {};
    listRefusal.clear();
    if (!fitsInMemory(listAddress, records.size())) {
        listRefusal = refusalForSize(listAddress, records.size());
        return false;
    }
    const auto address = static_cast<uint16_t>(listAddress);
    transferProgress.address = listAddress;
    if (!CmdWriteListAddress(address, err))
        return false;
    transferProgress.addressOnly = true;
    if (!CmdWriteListCount(static_cast<uint16_t>(records.size()), err))
        return false;
    transferProgress.addressOnly = false;
    transferProgress.addressAndCount = true;
    transferProgress.records = records.size();
    report(0, records.size());
    return writeBlocks(address, records, err);
}

bool DownloadTagRecords(int32_t& listAddress, std::vector<TagRecord>& records, uint8_t& err)
{
    transferCancelled = false;
    transferProgress = {};
    records.clear();
    int32_t count = 0;
    if (!CmdReadListAddress(listAddress, err))
        return false;
    transferProgress.address = listAddress;
    transferProgress.addressOnly = true;
    if (!CmdReadListCount(count, err))
        return false;
    transferProgress.addressOnly = false;
    transferProgress.addressAndCount = true;
    const auto total = static_cast<std::size_t>(std::max(count, 0));
    transferProgress.records = total;
    report(0, total);
    return readBlocks(static_cast<uint16_t>(listAddress), total, records, err);
}

bool UploadTagList(int32_t listAddress, const std::string& fileName, uint8_t& err)
{
    transferCancelled = false;
    listRefusal = TagListFileRefusal(fileName);
    if (!listRefusal.empty())
        return false;
    std::vector<Win1252Text> lines;
    listRefusal = ReadTagListLines(fileName, lines);
    if (!listRefusal.empty())
        return false;
    if (lines.empty() || !IsTagListHeader(lines[0])) {
        listRefusal = "O arquivo " + fileName + " não começa com a linha de cabeçalho " + kTagListHeader + ".";
        return false;
    }
    std::vector<TagRecord> records;
    records.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i)
        records.push_back(RecordFromLine(lines[i]));
    return UploadTagRecords(listAddress, records, err);
}

bool DownloadTagList(const std::string& fileName, uint8_t& err)
{
    transferCancelled = false;
    partialListFile.clear();
    // A target that cannot take the file is told before minutes of transfer.
    CheckWritableTarget(fileName);
    int32_t address = 0;
    std::vector<TagRecord> records;
    if (DownloadTagRecords(address, records, err)) {
        WriteTextLines(fileName, listLines(records));
        return true;
    }
    // What is left here comes from whole blocks only, since readBlocks adds records after a block
    // has fully arrived.
    if (!records.empty()) {
        const std::string partial = partialNameFor(fileName);
        WriteTextLines(partial, listLines(records));
        // Set only once the side file is written: if WriteTextLines throws, the path stays empty
        // and names no file that was not finished.
        partialListFile = partial;
    }
    return false;
}

ListTransferProgress LastListTransferProgress()
{
    return transferProgress;
}

const std::string& LastListRefusal()
{
    return listRefusal;
}

const std::string& LastPartialListFile()
{
    return partialListFile;
}

} // namespace vr52lq
