// capture --summary and --csv against the simulated reader sending three
// tags at their own rates.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "files/text_file.h"
#include "temp_folder.h"

using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {
// Keeps empty parts, so there is one part more than there are separators: "a;;b" gives "a", "" and
// "b", and an empty text gives one empty part. The CSV check depends on this, as an empty field
// still counts as a column.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The table row of `tag`: its columns, blanks between them squeezed out.
std::vector<std::string> rowOf(const std::string& out, const std::string& tag)
{
    // The tag must open the line and be followed by a blank, so the log lines, which carry the tag
    // after " - TAG: ", are not mistaken for the table's row. The first match is returned.
    for (const std::string& line : split(out, '\n')) {
        if (!line.starts_with(tag + " "))
            continue;
        std::vector<std::string> columns;
        for (const std::string& piece : split(line, ' '))
            if (!piece.empty())
                columns.push_back(piece);
        return columns;
    }
    // No row gives an empty list, so callers check the size before indexing, or use at(), which
    // throws.
    return {};
}

// Counts matches that overlap too, because each search resumes one character after the last match
// began: "aa" is found twice in "aaa". The texts counted here cannot overlap themselves, so for
// them it is the plain number.
int occurrences(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class CliCaptureSummary : public CliFixture {
protected:
    TempFolder folder_;
};
} // namespace

TEST_F(CliCaptureSummary, SummaryTableAndCsvOfThreeTags)
{
    const std::string csv = folder_.path("quadros.csv");
    // The frames are started only after the tool says it is capturing, so that none of the 60 goes
    // out before it listens. The simulator sends 32 + 16 + 12 = 60, the number given to --frames,
    // so the capture ends by itself and needs no interrupt.
    CliProcess process(command({"capture", "--protocol", "1", "--frames", "60", "--summary", "--csv", csv}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
    sim().StartMaster(1, {{"0000000001", milliseconds(20), 32}, {"0000000002", milliseconds(40), 16},
                          {"00000000C3", milliseconds(60), 12}});
    ASSERT_EQ(process.Finish(), 0) << process.err;

    EXPECT_NE(process.out.find("Captura finalizada!\nResumo da captura: 3 tags, 60 leituras ("), std::string::npos)
        << process.out;
    const std::map<std::string, std::string> reads{{"0000000001", "32"}, {"0000000002", "16"}, {"00000000C3", "12"}};
    for (const auto& [tag, count] : reads) {
        // The columns used are the tag, its decimal and its number of reads, in that order; for
        // 00000000C3 they are the tag itself, 195 and 12.
        const auto row = rowOf(process.out, tag);
        ASSERT_GE(row.size(), 7u) << tag << "\n" << process.out;
        EXPECT_EQ(row[1], std::to_string(std::stoll(tag, nullptr, 16))); // the decimal
        EXPECT_EQ(row[2], count) << tag;
    }
    EXPECT_TRUE(process.out.ends_with(
        "Quadros ruins: 0 cortados, 0 bytes de ruído, 0 com tag ilegível, 0 bytes descartados\n"))
        << process.out;

    // One line a frame, in the order they came, each as the log shows it.
    const auto lines = vr52lq::ReadTextLines(csv);
    // The heading and one line for each of the 60 frames.
    ASSERT_EQ(lines.size(), 61u);
    // The expected bytes are Windows-1252. The literal is cut in two after \xE7 because the "a"
    // that follows is a hexadecimal digit and would be read as part of the escape; the "o" after
    // \xE3 is not one, so no cut is needed there.
    EXPECT_EQ(lines[0], "ms;Tag;Decimal;Cabe\xE7" "alho;Final;Situa\xE7\xE3o");
    std::map<std::string, int> counted;
    // Starting below zero lets the first frame come at 0 ms. Equal times are accepted, since
    // frames of different tags may fall in the same millisecond.
    long previousMs = -1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = split(lines[i], ';');
        ASSERT_EQ(fields.size(), 6u) << lines[i];
        const long ms = std::stol(fields[0]);
        EXPECT_GE(ms, previousMs) << lines[i];
        previousMs = ms;
        EXPECT_EQ(fields[2], std::to_string(std::stoll(fields[1], nullptr, 16))) << lines[i];
        EXPECT_EQ(fields[3], "VR52L");
        EXPECT_EQ(fields[5], "ok");
        ++counted[fields[1]];
    }
    // Comparing the whole map also catches a tag that was never sent, which looking up the three
    // known ones would miss.
    EXPECT_EQ(counted, (std::map<std::string, int>{{"0000000001", 32}, {"0000000002", 16}, {"00000000C3", 12}}));
    EXPECT_EQ(occurrences(process.out, " - TAG: "), 60); // the log lines are all there too
}

TEST_F(CliCaptureSummary, CtrlCStillPrintsTheSummaryWithTheNoiseApart)
{
    // Without --frames the capture has no end of its own, so the interrupt below is what finishes
    // it.
    CliProcess process(command({"capture", "--protocol", "0", "--summary"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
    // Three bytes that belong to no frame, sent ahead of the good ones; they must show up as the
    // "3 bytes de ruído" of the summary and not disturb the five reads.
    sim().SendRaw({'A', 'B', 0x01});
    sim().StartMaster(0, "0012345678", 30, 5);
    ASSERT_TRUE(sim().WaitForFramesSent(5, seconds(5)));
    const auto deadline = std::chrono::steady_clock::now() + seconds(5);
    // A frame sent by the simulator is not yet one the tool has logged, and an interrupt in
    // between would leave the count short. So the test waits for all five log lines, 0x12345678
    // being 305419896. The text waited for is one the tool is not expected to print, which turns
    // each call into 100 ms of reading.
    while (occurrences(process.out, "Decimal: 305419896\n") < 5 && std::chrono::steady_clock::now() < deadline)
        process.WaitForOutput("\x7F\x7F", milliseconds(100)); // reads what came meanwhile
    process.Interrupt();
    EXPECT_EQ(process.Finish(seconds(5)), 0) << process.err;
    const auto row = rowOf(process.out, "0012345678");
    ASSERT_GE(row.size(), 3u) << process.out;
    EXPECT_EQ(row[2], "5");
    EXPECT_NE(process.out.find("Quadros ruins: 0 cortados, 3 bytes de ruído,"), std::string::npos) << process.out;
}

TEST_F(CliCaptureSummary, ConfirmationRepliesThatComeTwiceAreDroppedAndCountedNeverTags)
{
    sim().SetFault(vr52sim::Fault::DuplicateReply);
    CliProcess process(command({"capture", "--protocol", "2", "--frames", "6", "--summary"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
    sim().StartMaster(2, "00ABCDEF01", 150);
    ASSERT_EQ(process.Finish(seconds(20)), 0) << process.err;
    // The decimal is the tag's low 32 bits taken as a signed number: 0xABCDEF01 is 2882400001,
    // above 2147483647, and less 4294967296 it is -1412567295.
    EXPECT_EQ(occurrences(process.out, " - TAG: 00ABCDEF01 - Decimal: -1412567295\n"), 6) << process.out;
    // Counting the log lines of whatever tag shows that no repeated reply was logged as a tag of
    // its own.
    EXPECT_EQ(occurrences(process.out, " - TAG: "), 6) << process.out;
    const auto row = rowOf(process.out, "00ABCDEF01");
    ASSERT_GE(row.size(), 3u) << process.out;
    EXPECT_EQ(row[2], "6");
    // Five dropped replies stand against six reads because the capture ends with the sixth, and no
    // second reply is awaited after it.
    EXPECT_NE(process.out.find(" 0 com tag ilegível, 0 bytes descartados, 5 respostas de comando descartadas\n"),
              std::string::npos)
        << process.out;
}

TEST_F(CliCaptureSummary, ACsvLineThatCannotBeWrittenEndsTheCaptureAtOnce)
{
    // On Linux /dev/full opens normally and refuses each write as if the disk were full, so the
    // failure comes at the first line written and not when the file is created.
    CliProcess process(command({"capture", "--protocol", "1", "--csv", "/dev/full"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
    // Fifty frames are on offer, so the single log line checked below shows that the tool stopped
    // by itself and did not merely run out of frames. The tag 0x42 is 66 in decimal.
    sim().StartMaster(1, "0000000042", 20, 50);
    EXPECT_EQ(process.Finish(seconds(10)), 1);
    // The frame it could not keep is logged; none after it.
    EXPECT_TRUE(process.out.ends_with(" - TAG: 0000000042 - Decimal: 66\nCaptura finalizada!\n")) << process.out;
    EXPECT_EQ(occurrences(process.out, " - TAG: "), 1) << process.out;
    EXPECT_NE(process.err.find("\"/dev/full\""), std::string::npos) << process.err;
    EXPECT_TRUE(OpenCom1()); // the port was closed
}

TEST_F(CliCaptureSummary, AFileThatCannotBeCreatedStopsBeforeThePortOpens)
{
    // The folder "nenhuma" is never made, so the file cannot be created. That is a failure at run
    // time and exits 1; --csv with its value absent or empty, tried below, is a usage error and
    // exits 64.
    const CliResult run = cli({"capture", "--protocol", "1", "--csv", folder_.path("nenhuma/quadros.csv")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("nenhuma/quadros.csv"), std::string::npos) << run.err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"capture", "--protocol", "1", "--csv"},
          std::vector<std::string>{"capture", "--protocol", "1", "--csv", ""}}) {
        const CliResult bad = cli(args);
        EXPECT_EQ(bad.exitCode, 64) << bad.err;
    }
}

namespace {
// Reads what the tool writes until `done` holds or the time is up.
template <typename Done>
bool readUntil(CliProcess& process, Done done, std::chrono::milliseconds limit)
{
    // The limit is looked at only between reads of up to 100 ms, so the wait may run over by about
    // that much.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        process.WaitForOutput("\x7F\x7F", milliseconds(100)); // reads what came meanwhile
    // Asked once more after the loop, so that output brought by the last read still counts even
    // when the time ran out.
    return done();
}

// An adapter pulled out for two seconds and plugged back: its by-id link goes
// and comes back with it, a new device behind the same name.
class CliCaptureReconnect : public ::testing::Test {
protected:
    // The new reader is built before the assignment would destroy an old one, so a test that plugs
    // the adapter back resets reader_ first; otherwise two readers would briefly share one link
    // path.
    void plug() { reader_ = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link_}); }
    std::vector<std::string> capture(std::vector<std::string> args)
    {
        // The device and the capture command go in front, so what a test passes can only be
        // options of capture.
        args.insert(args.begin(), {VR52LQ_CLI_PATH, "--device", link_, "capture", "--protocol", "1"});
        return args;
    }
    TempFolder folder_;
    // Initialised from folder_, which therefore has to be declared before it. reader_ comes last
    // and is destroyed first, while the folder holding its link still exists.
    std::string link_ = folder_.path("com1");
    std::unique_ptr<vr52sim::SimulatedReader> reader_;
};

long msSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// Parts of the tool's stderr messages. The tests count them, and also require this one to be
// absent when --reconnect was not given.
constexpr const char* kWaiting = "dispositivo desconectado: aguardando que volte";
constexpr const char* kBack = "dispositivo de volta";
} // namespace

TEST_F(CliCaptureReconnect, FramesAndSummaryCountAcrossTheGap)
{
    plug();
    // The 20 frames are split by the pull, 12 before and 8 after. Only a count carried across the
    // gap lets the capture end by itself.
    CliProcess process(capture({"--frames", "20", "--summary", "--reconnect"}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
    // What the driver still held unread when the device went, the system
    // throws away with it (a pulled adapter too): the frames go before the pull.
    reader_->StartMaster(1, "0000000001", 20, 12);
    ASSERT_TRUE(readUntil(process, [&] { return occurrences(process.out, "Decimal: 1\n") == 12; }, seconds(5)))
        << process.out;
    // Read now because the next line destroys the simulator, and its counter with it.
    const int before = reader_->framesSent();
    reader_.reset();
    ASSERT_TRUE(readUntil(process, [&] { return occurrences(process.err, kWaiting) == 1; }, seconds(5)))
        << process.err;
    EXPECT_NE(process.err.find(link_), std::string::npos) << process.err;
    // A condition that never holds makes this a plain two-second wait that goes on collecting
    // output, so a repeated message would be seen by the check below.
    readUntil(process, [] { return false; }, seconds(2)); // out for two seconds
    EXPECT_EQ(occurrences(process.err, kWaiting), 1) << process.err; // said once, however long the wait

    plug();
    const auto plugged = std::chrono::steady_clock::now();
    ASSERT_TRUE(readUntil(process, [&] { return occurrences(process.err, kBack) == 1; }, seconds(5))) << process.err;
    const long foundMs = msSince(plugged);
    // Sent only after the tool reports the device back, since frames sent earlier could be lost
    // before it has opened the new one.
    reader_->StartMaster(1, "0000000002", 20, 8);
    ASSERT_EQ(process.Finish(seconds(10)), 0) << process.err;
    EXPECT_EQ(before, 12);
    EXPECT_EQ(occurrences(process.out, "Decimal: 2\n"), 8) << process.out;
    // The heading appears once: coming back continues the same capture and does not start another.
    EXPECT_EQ(occurrences(process.out, "Capturando TAG..."), 1);
    EXPECT_NE(process.out.find("Captura finalizada!\nResumo da captura: 2 tags, 20 leituras ("), std::string::npos)
        << process.out;
    EXPECT_EQ(rowOf(process.out, "0000000001").at(2), "12") << process.out;
    EXPECT_LT(foundMs, 3000); // within a second but for a loaded machine
}

TEST_F(CliCaptureReconnect, CtrlCWhileWaitingEndsAsUsualAndWithoutItTheCaptureEnds)
{
    {
        // The inner block destroys the first process before the second capture opens a reader at
        // the same link.
        plug();
        CliProcess process(capture({"--summary", "--reconnect"}));
        ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
        reader_.reset();
        ASSERT_TRUE(readUntil(process, [&] { return occurrences(process.err, kWaiting) == 1; }, seconds(5)))
            << process.err;
        const auto start = std::chrono::steady_clock::now();
        process.Interrupt();
        EXPECT_EQ(process.Finish(seconds(5)), 0) << process.err;
        // The interrupt has to break off the wait itself; the reader stays away, so the tool
        // cannot be relying on its return to notice.
        EXPECT_LT(msSince(start), 2000);
        EXPECT_NE(process.out.find("Captura finalizada!\nResumo da captura:"), std::string::npos)
            << process.out;
        // With --reconnect the lost device is reported as a wait, never as the failure that the
        // second half expects.
        EXPECT_EQ(process.err.find("deixou de responder"), std::string::npos) << process.err;
    }
    plug();
    // The same pull without --reconnect: the capture fails with exit code 1 and does not wait.
    CliProcess process(capture({}));
    ASSERT_TRUE(process.WaitForOutput("Capturando TAG...\n", seconds(10))) << process.err;
    reader_.reset();
    EXPECT_EQ(process.Finish(seconds(5)), 1);
    EXPECT_NE(process.err.find("deixou de responder"), std::string::npos) << process.err;
    EXPECT_EQ(process.err.find(kWaiting), std::string::npos) << process.err;
}
