#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "exchange/frame_exchange.h"
#include "files/file_error.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "link/trace.h"
#include "reader/tag_list_transfer.h"
#include "sim_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;

namespace {

// A record line of the list file: tag number k, a description naming it.
std::string recordLine(int k)
{
    char line[32];
    std::snprintf(line, sizeof line, "%06X*TAG %d", 0x9BEA00 + k, k);
    return line;
}

// The 16 bytes the reader should hold for recordLine(k).
Bytes recordBytes(int k)
{
    const vr52lq::TagRecord r = vr52lq::RecordFromLine(recordLine(k));
    return Bytes(r.begin(), r.end());
}

Bytes concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class TagListTransfer : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
        vr52lq::SetListProgress([this](int position, int maximum) { progress_.emplace_back(position, maximum); });
    }
    void TearDown() override
    {
        vr52lq::SetListProgress(nullptr);
        SimFixture::TearDown();
    }

    std::string path(const std::string& name) const { return folder_.path(name); }

    // A list file of `records` records built by recordLine, and its path.
    std::string listFile(int records)
    {
        std::vector<std::string> lines{"VR52LQ"};
        for (int k = 0; k < records; ++k)
            lines.push_back(recordLine(k));
        vr52lq::WriteTextLines(path("list.txt"), lines);
        return path("list.txt");
    }

    // Addresses of the list block requests ('G' then sub-command `sub`), in order.
    std::vector<uint16_t> blockRequests(char sub)
    {
        std::vector<uint16_t> addresses;
        for (const auto& frame : sim().Requests())
            if (frame.size() > 9 && frame[3] == 'G' && frame[6] == static_cast<uint8_t>(sub))
                addresses.push_back(static_cast<uint16_t>(frame[7] << 8 | frame[8]));
        return addresses;
    }

    // The reader's list: memory from 0xB000 and its address and count set.
    void readerList(const Bytes& memory, uint16_t count)
    {
        sim().setMemory(0xB000, memory);
        sim().setParameter(9, {0xB0, 0x00});
        sim().setParameter(11, {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)});
    }

    // Arms `fault` as the `n`-th request (1-based) of the transfer starts, so
    // that it hits that exchange and no earlier one.
    void faultAtRequest(int n, Fault fault)
    {
        vr52lq::SetTraceSink([this, n, fault, seen = 0](const vr52lq::TraceEvent& event) mutable {
            if (event.kind == vr52lq::TraceKind::PurgeOutput && ++seen == n)
                sim().InjectNext(fault);
        });
    }

    TempFolder folder_;
    std::vector<std::pair<int, int>> progress_;
};

// --- Block commands ----------------------------------------------------------

TEST_F(TagListTransfer, WriteBlockSendsAddressAndBytes)
{
    std::array<uint8_t, 128> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(255 - i);
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::CmdWriteListBlock(0x1234, block, err));
    EXPECT_EQ(err, 0);
    const auto frame = sim().Requests().at(0);
    ASSERT_EQ(frame.size(), 131u + 9);
    EXPECT_EQ(Bytes(frame.begin() + 3, frame.begin() + 9), (Bytes{'G', 0x83, 0x1C, 'G', 0x12, 0x34}));
    EXPECT_EQ(sim().memory(0x1234, 128), Bytes(block.begin(), block.end()));

    sim().InjectNext(Fault::BlockNotAcknowledged);
    EXPECT_FALSE(vr52lq::CmdWriteListBlock(0x1234, block, err));
    EXPECT_EQ(err, 0) << "a valid reply that is not OK";
}

TEST_F(TagListTransfer, ReadBlockDecodesEightFramesOfOneRequest)
{
    Bytes memory(128);
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<uint8_t>(i * 2 + 1);
    sim().setMemory(0x4000, memory);
    std::array<uint8_t, 128> block;
    block.fill(0xAB);
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::CmdReadListBlock(0x4000, block, err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Bytes(block.begin(), block.end()), memory);
    EXPECT_EQ(sim().Requests().size(), 1u);
}

TEST_F(TagListTransfer, ReadBlockKeepsTheRecordsBeforeAMissingFrame)
{
    Bytes memory(128, 0x5A);
    sim().setMemory(0x4000, memory);
    sim().InjectNext(Fault::ReplyFrameMissing); // the fifth frame
    std::array<uint8_t, 128> block{};
    uint8_t err = 0;
    EXPECT_FALSE(vr52lq::CmdReadListBlock(0x4000, block, err));
    EXPECT_EQ(err, vr52lq::kErrNoReply);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 64), Bytes(64, 0x5A));
}

// --- Upload ------------------------------------------------------------------

TEST_F(TagListTransfer, EightRecordsGoAsOneFullBlock)
{
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::UploadTagList(0xB000, listFile(8), err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(blockRequests('G'), std::vector<uint16_t>{0xB000});
    EXPECT_EQ(sim().parameter(9), (Bytes{0xB0, 0x00}));
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 0x08}));
    std::vector<Bytes> expected;
    for (int k = 0; k < 8; ++k)
        expected.push_back(recordBytes(k));
    EXPECT_EQ(sim().memory(0xB000, 128), concat(expected));
    EXPECT_EQ(progress_.front(), std::make_pair(0, 8));
    EXPECT_EQ(progress_.back(), std::make_pair(8, 8));
}

TEST_F(TagListTransfer, NineRecordsEndWithAPartialBlockPaddedWithZeros)
{
    sim().setMemory(0xB000, Bytes(256, 0xFF));
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::UploadTagList(0xB000, listFile(9), err));
    EXPECT_EQ(blockRequests('G'), (std::vector<uint16_t>{0xB000, 0xB080}));
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 0x09}));
    EXPECT_EQ(sim().memory(0xB080, 128), concat({recordBytes(8), Bytes(112, 0)}));
    for (std::size_t i = 1; i < progress_.size(); ++i)
        EXPECT_LE(progress_[i - 1].first, progress_[i].first);
    EXPECT_EQ(progress_.back(), std::make_pair(9, 9));
}

TEST_F(TagListTransfer, EveryLineAfterTheHeaderIsARecord)
{
    vr52lq::WriteTextLines(path("list.txt"), {"VR52LQ", "000001*ABC", "000002*ABCDEFGHIJKLMNOPQRST", "9bea85*x",
                                              "", "12*AB", "000003*\xE7\0Z"s});
    uint8_t err = 0;
    ASSERT_TRUE(vr52lq::UploadTagList(0x2000, path("list.txt"), err));
    EXPECT_EQ(sim().parameter(9), (Bytes{0x20, 0x00}));
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 0x06}));
    const Bytes blanks(13, ' ');
    const auto desc = [](std::string text) {
        text.resize(13, ' ');
        return Bytes(text.begin(), text.end());
    };
    EXPECT_EQ(sim().memory(0x2000, 96), concat({{0x00, 0x00, 0x01}, desc("ABC"),
                                                {0x00, 0x00, 0x02}, desc("ABCDEFGHIJKLM"),
                                                {0x09, 0x00, 0x85}, desc("x"),
                                                {0x00, 0x00, 0x00}, blanks,
                                                {0x12, 0x0A, 0x0B}, blanks,
                                                {0x00, 0x00, 0x03}, desc("\xE7\0Z"s)}));
}

TEST_F(TagListTransfer, HeaderAloneWritesACountOfZeroAndNoBlock)
{
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::UploadTagList(0xB000, listFile(0), err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(sim().parameter(9), (Bytes{0xB0, 0x00}));
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 0x00}));
    EXPECT_TRUE(blockRequests('G').empty());
    EXPECT_EQ(progress_, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(TagListTransfer, UploadRefusedBeforeAnyExchange)
{
    vr52lq::WriteTextLines(path("lower.txt"), {"vr52lq", "9BEA85*AAA"});
    vr52lq::WriteTextLines(path("blank.txt"), {" VR52LQ", "9BEA85*AAA"});
    std::ofstream(path("empty.txt")).flush();
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {path("missing.txt"), 0xB000},
        {path("lower.txt"), 0xB000},
        {path("blank.txt"), 0xB000},
        {path("empty.txt"), 0xB000},
        {folder_.dir().string(), 0xB000},
        // Past the end of the reader's 16-bit memory the blocks would wrap to 0.
        {listFile(2), 0xFFF0},
        {listFile(2), -16},
    };
    for (const auto& [file, address] : cases) {
        uint8_t err = 0x5A;
        EXPECT_FALSE(vr52lq::UploadTagList(address, file, err)) << file;
        EXPECT_EQ(err, 0x5A) << file;
    }
    EXPECT_TRUE(sim().ReceivedBytes().empty());
    EXPECT_TRUE(progress_.empty());
}

TEST_F(TagListTransfer, ListThatEndsExactlyAtTheTopOfMemoryIsWritten)
{
    uint8_t err = 0;
    ASSERT_TRUE(vr52lq::UploadTagList(0xFFE0, listFile(2), err));
    EXPECT_EQ(blockRequests('G'), std::vector<uint16_t>{0xFFE0});
}

struct UploadFailure {
    const char* name;
    int request;   // 1 list address, 2 list count, 3.. blocks
    Fault fault;
    uint8_t err;
    std::size_t blocksSent;
    bool countSet; // the full count reached the reader before the failure
};

TEST_F(TagListTransfer, UploadStopsAtTheFirstRefusedExchange)
{
    const std::vector<UploadFailure> cases = {
        {"address not OK", 1, Fault::NotOk, 0, 0, false},
        {"count not OK", 2, Fault::NotOk, 0, 0, false},
        {"count unanswered", 2, Fault::BadChecksum, vr52lq::kErrChecksum, 0, false},
        {"second block not OK", 4, Fault::BlockNotAcknowledged, 0, 2, true},
        {"second block garbled", 4, Fault::BadChecksum, vr52lq::kErrChecksum, 2, true},
        {"last, partial block not OK", 5, Fault::BlockNotAcknowledged, 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int records = c.request == 5 ? 17 : 24;
        sim().setParameter(11, {0x12, 0x34});
        sim().setMemory(0xB000, Bytes(4 * 128, 0xFF));
        sim().ClearLog();
        faultAtRequest(c.request, c.fault);
        uint8_t err = 0xEE;
        EXPECT_FALSE(vr52lq::UploadTagList(0xB000, listFile(records), err));
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(blockRequests('G').size(), c.blocksSent);
        if (c.countSet) {
            EXPECT_EQ(sim().parameter(11), (Bytes{0x00, static_cast<uint8_t>(records)}));
        }
        if (c.blocksSent >= 2) {
            std::vector<Bytes> first;
            for (int k = 0; k < 8; ++k)
                first.push_back(recordBytes(k));
            EXPECT_EQ(sim().memory(0xB000, 128), concat(first)) << "blocks before the failing one are written";
            EXPECT_EQ(sim().memory(0xB000 + 128 * c.blocksSent, 128), Bytes(128, 0xFF))
                << "no block after the failing one";
        }
    }
}

// --- Download ----------------------------------------------------------------

// A target that can never take the file stops the download before it asks the
// reader anything.
TEST_F(TagListTransfer, DownloadToAnUnwritableTargetAsksNothing)
{
    readerList({}, 0);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", path("link"));
    for (const auto& target : std::vector<std::string>{"/dev/null", path("fifo"), path("link"), path("no/folder/x.txt")}) {
        uint8_t err = 0xEE;
        EXPECT_THROW(vr52lq::DownloadTagList(target, err), vr52lq::FileError) << target;
        EXPECT_EQ(err, 0xEE);
    }
    EXPECT_TRUE(sim().Requests().empty());
}

TEST_F(TagListTransfer, CountOfZeroDownloadsTheHeaderAlone)
{
    readerList({}, 0);
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::DownloadTagList(path("out.txt"), err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(FileContents(path("out.txt")), "VR52LQ\r\n");
    EXPECT_TRUE(blockRequests('L').empty());
    EXPECT_EQ(progress_, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(TagListTransfer, NineRecordsReadTwoBlocksAndTakeOneOfTheSecond)
{
    std::vector<Bytes> records;
    for (int k = 0; k < 16; ++k)
        records.push_back(recordBytes(k));
    records[1] = concat({{0x00, 0x0A, 0xFF}, {'\0', ' ', 0x7F, 0xE7, 0x01, 'a', ' ', ' ', '\0', ' ', ' ', ' ', ' '}});
    readerList(concat(records), 9);

    const auto start = std::chrono::steady_clock::now();
    uint8_t err = 0xEE;
    ASSERT_TRUE(vr52lq::DownloadTagList(path("out.txt"), err));
    EXPECT_GE(ElapsedMs(start), 1000) << "500 ms after each of the two blocks";
    EXPECT_EQ(err, 0);
    EXPECT_EQ(blockRequests('L'), (std::vector<uint16_t>{0xB000, 0xB080}));

    const auto lines = vr52lq::ReadTextLines(path("out.txt"));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "VR52LQ");
    EXPECT_EQ(lines[1], "9BEA00*TAG 0        ");
    EXPECT_EQ(lines[2], "000AFF*\0 \x7F\xE7\x01" "a  \0    "s);
    EXPECT_EQ(lines[9], "9BEA08*TAG 8        ");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 20u) << i;
    EXPECT_EQ(progress_.front(), std::make_pair(0, 9));
    EXPECT_EQ(progress_.back(), std::make_pair(9, 9));
    EXPECT_TRUE(vr52lq::LastPartialListFile().empty());
}

TEST_F(TagListTransfer, DownloadedFileUploadsToTheSameMemory)
{
    Bytes memory(20 * 16);
    for (std::size_t i = 0; i < memory.size(); ++i) {
        const auto b = static_cast<uint8_t>((i * 151 + 7) & 0xFF);
        memory[i] = (b == '\r' || b == '\n') ? 0 : b; // zero bytes stay in: they do not end the text
    }
    readerList(memory, 20);
    uint8_t err = 0;
    ASSERT_TRUE(vr52lq::DownloadTagList(path("round.txt"), err));

    sim().setMemory(0xB000, Bytes(memory.size(), 0));
    sim().setParameter(11, {0x12, 0x34});
    ASSERT_TRUE(vr52lq::UploadTagList(0xB000, path("round.txt"), err));
    EXPECT_EQ(sim().memory(0xB000, memory.size()), memory);
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 20}));
}

struct DownloadFailure {
    const char* name;
    int request; // 1 list address, 2 list count, 3.. blocks
    Fault fault;
    uint8_t err;
};

TEST_F(TagListTransfer, DownloadFailingBeforeAnyRecordLeavesEveryFileAlone)
{
    const std::vector<DownloadFailure> cases = {
        {"address unreadable", 1, Fault::WrongStx, vr52lq::kErrHeader},
        {"count unreadable", 2, Fault::BadChecksum, vr52lq::kErrChecksum},
        {"first block from another head", 3, Fault::WrongHead, vr52lq::kErrHead},
    };
    std::vector<Bytes> records;
    for (int k = 0; k < 16; ++k)
        records.push_back(recordBytes(k));
    readerList(concat(records), 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vr52lq::WriteTextLines(path("out.txt"), {"old"});
        faultAtRequest(c.request, c.fault);
        uint8_t err = 0;
        EXPECT_FALSE(vr52lq::DownloadTagList(path("out.txt"), err));
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(FileContents(path("out.txt")), "old\r\n");
        EXPECT_TRUE(vr52lq::LastPartialListFile().empty());
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_.dir()), {}), 1);
    }
}

TEST_F(TagListTransfer, DownloadFailingMidwayKeepsTheEarlierRecordsBeside)
{
    std::vector<Bytes> records;
    std::vector<std::string> firstBlock{"VR52LQ"};
    for (int k = 0; k < 16; ++k) {
        records.push_back(recordBytes(k));
        if (k < 8)
            firstBlock.push_back(vr52lq::LineFromRecord(vr52lq::RecordFromLine(recordLine(k))));
    }
    readerList(concat(records), 16);
    vr52lq::WriteTextLines(path("out.txt"), {"old"});
    faultAtRequest(4, Fault::ReplyFrameMissing);

    uint8_t err = 0;
    EXPECT_FALSE(vr52lq::DownloadTagList(path("out.txt"), err));
    EXPECT_EQ(err, vr52lq::kErrNoReply);
    EXPECT_EQ(FileContents(path("out.txt")), "old\r\n") << "the chosen file is not touched";
    EXPECT_EQ(vr52lq::LastPartialListFile(), path("out-parcial.txt"));
    EXPECT_EQ(vr52lq::ReadTextLines(path("out-parcial.txt")), firstBlock);

    // A later download that succeeds names no side file.
    readerList({}, 0);
    ASSERT_TRUE(vr52lq::DownloadTagList(path("out.txt"), err));
    EXPECT_TRUE(vr52lq::LastPartialListFile().empty());
}

} // namespace
