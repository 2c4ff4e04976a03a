/*
 * Checks a log of decoded frames that holds a fixed number of entries and drops the oldest to make
 * room. Frames come from a real monitor through beepAt, go in with Append and are read back by
 * position or saved as text. Saving must write the whole log in Windows-1252 and, when it fails,
 * leave the earlier file as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "files/file_error.h"
#include "monitor/frame_line.h"
#include "monitor/frame_log.h"
#include "monitor/frame_monitor.h"
#include "temp_folder.h"

using namespace vr52lq;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {
// The beep's request, as the monitor decodes it, stamped `ms` after the start.
DecodedFrame beepAt(int64_t ms)
{
    // Start and stamp are both counted from a fixed point, not the running clock, so the frame's
    // time is exactly ms.
    const auto t0 = Clock::time_point{};
    FrameMonitor monitor(t0);
    const Bytes beep{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04};
    // at(0) throws if the block did not yield a complete frame, so a test cannot go on with an
    // empty one.
    return monitor.FeedBlock(LinkDirection::Tx, beep, t0 + std::chrono::milliseconds(ms)).at(0);
}
} // namespace

TEST(FrameLog, KeepsTheLastTenThousandLinesInOrder)
{
    FrameLog log;
    const DecodedFrame beep = beepAt(0);
    const auto start = Clock::now();
    for (int i = 0; i < 25000; ++i) {
        DecodedFrame f = beep;
        f.ms = i;
        log.Append(std::move(f));
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(log.Size(), FrameLog::kCapacity);
    EXPECT_EQ(log.Appended(), 25000u);
    // 25000 appended less the 10000 kept leaves 15000 as the oldest, and position 0 is the oldest.
    EXPECT_EQ(log.At(0).ms, 15000);
    EXPECT_EQ(log.At(FrameLog::kCapacity - 1).ms, 24999);
    // A capture at line rate brings under a hundred frames a second; appending
    // must stay far below that budget even in a sanitizer build.
    EXPECT_LT(elapsed, 2000) << "25000 appends";
    log.Clear();
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(log.Appended(), 0u);
}

TEST(FrameLog, SavesTheWholeLogAsWindows1252WithTheBytesOfEachFrame)
{
    TempFolder folder;
    FrameLog log(3);
    // Four frames go into a log of three, so the one at 10 ms is pushed out and 20 ms comes first.
    for (int64_t ms : {10, 20, 30, 40})
        log.Append(beepAt(ms));
    const std::string file = folder.path("monitor.txt");
    log.Save(file);
    const std::string line = FrameLine(log.At(0));
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    ASSERT_EQ(line.rfind("       20 ms ", 0), 0u) << line;
    const std::string saved = FileContents(file);
    // "genérica" in Windows-1252: é is the single byte 0xE9.
    EXPECT_NE(saved.find("TX AA gen\xE9rica | H Bipe | L=0 | soma 31 certa\r\n"
                         "            bytes: 02 AA 1E 48 00 1C 03 31 04\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("       10 ms "), std::string::npos);
    std::size_t lines = 0;
    for (char c : saved)
        lines += c == '\n';
    // Three frames kept, each with its line and its bytes line.
    EXPECT_EQ(lines, 6u);
}

TEST(FrameLog, ASaveThatFailsLeavesTheOldFileWhole)
{
    TempFolder folder;
    FrameLog log;
    log.Append(beepAt(1));
    const std::string file = folder.path("monitor.txt");
    log.Save(file);
    const std::string before = FileContents(file);
    ASSERT_FALSE(before.empty());
    ::chmod(folder.dir().c_str(), 0500);
    // Mode 0500 stops new entries in the folder but not writes to the existing file. A save that
    // overwrote the file in place would succeed here and fail the test.
    log.Append(beepAt(2));
    // Root is not bound by the folder's mode, so the save would not fail for it.
    if (::geteuid() != 0) {
        EXPECT_THROW(log.Save(file), FileError);
        EXPECT_EQ(FileContents(file), before);
    }
    // Save does not create a missing folder. This failure does not depend on permissions, so it
    // holds for root as well.
    EXPECT_THROW(log.Save(folder.path("missing/monitor.txt")), FileError);
}
