// A trace played back by the simulated reader: the trace's two forms read,
// requests matched in order, and the same command against the replay
// printing what it printed against the reader the trace was taken from.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

#include "cli_process.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "monitor/frame_log.h"
#include "monitor/frame_monitor.h"
#include "reader/reader_commands.h"
#include "replay_script.h"
#include "sim_fixture.h"
#include "simulated_reader.h"
#include "temp_folder.h"
#include "trace_file.h"

using namespace std::chrono_literals;
using vr52sim::BuildReplayScript;
using vr52sim::ParseTrace;
using vr52sim::wire::Bytes;

namespace {

// Raw lines hold the time, direction and bytes on one line; in the window's form a heading gives
// time and direction and the "bytes:" line below it gives the bytes. Both may stand in one text,
// with or without a carriage return at the line end.
TEST(ReplayTrace, ReadsBothFormsAndPassesOverOtherLines)
{
    const auto blocks = ParseTrace("0 TX 02 AA 1E 48 00 1C 03 31 04\n"
                                   "Erro de comunicação!! byERR = 07\n"
                                   "       17 ms     +0 TX AA genérica | B Leitura de tag\r\n"
                                   "            bytes: 02 AA 1E 42 01 1C 4E 03 7A 04\r\n"
                                   "!      18 ms     +1 RX AA genérica | resposta a B\r\n"
                                   "            bytes: 02 aa 1e 00 1c 03 e9 04\r\n"
                                   "!      18 ms     +0 -- falha: byERR = 08\r\n"
                                   "            bytes: 99\r\n");
    // The raw line gives one block and the window's TX and RX entries one each. The error message
    // gives none, and neither does the "--" entry, although a "bytes:" line follows it.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks[0].fromHost);
    EXPECT_EQ(blocks[0].bytes, (Bytes{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04}));
    EXPECT_EQ(blocks[1].ms, 17);
    EXPECT_TRUE(blocks[1].fromHost);
    EXPECT_FALSE(blocks[2].fromHost);
    // This entry was written in lower-case hex and still has to give the same values.
    EXPECT_EQ(blocks[2].bytes, (Bytes{0x02, 0xAA, 0x1E, 0x00, 0x1C, 0x03, 0xE9, 0x04}));
}

TEST(ReplayTrace, RefusesATraceWithoutBlocksAndBytesThatAreNotHex)
{
    // Printed output with no block in it throws instead of giving an empty list, which would
    // otherwise become a replay that answers nothing.
    EXPECT_THROW(ParseTrace("Hexa: 0123456789\nTempo: 7 mS\n"), std::runtime_error);
    try {
        // The bad pair "ZZ" stands on the second line of the text, and the message must name that
        // line, counted from 1.
        ParseTrace("       17 ms     +0 TX AA genérica\n            bytes: 02 ZZ\n");
        FAIL() << "bytes that are not hex were taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("linha 2"), std::string::npos) << e.what();
    }
}

TEST(ReplayScript, CutsRequestsAsTheReaderReceivesThemAndKeepsThePauses)
{
    // The handshake and its frame written in one block; a master frame
    // before any request; a reply in two reads 40 ms after its request.
    const auto script = BuildReplayScript(ParseTrace("100 RX 02 30 31\n"
                                                     "200 TX 80 02 80 1E 48 00 1C 03 31 04\n"
                                                     "240 RX 02 80 1E 00\n"
                                                     "250 RX 1C 03 E9 04\n"));
    // The block at 100 ms comes before any TX, so it belongs to no exchange; its pause is counted
    // from time 0.
    ASSERT_EQ(script.unasked.size(), 1u);
    EXPECT_EQ(script.unasked[0].pause, 100ms);
    ASSERT_EQ(script.exchanges.size(), 2u);
    EXPECT_EQ(script.exchanges[0].request, Bytes{0x80});
    // The single TX block becomes two requests, the lone 0x80 and then the frame that starts at
    // 0x02. What was received afterwards goes to the later one, so the handshake keeps an empty
    // reply.
    EXPECT_TRUE(script.exchanges[0].reply.empty());
    ASSERT_EQ(script.exchanges[1].reply.size(), 2u);
    // The first pause runs from the request (240 - 200 = 40 ms), the next from the read before it
    // (250 - 240 = 10 ms).
    EXPECT_EQ(script.exchanges[1].reply[0].pause, 40ms);
    EXPECT_EQ(script.exchanges[1].reply[1].pause, 10ms);
}

TEST(ReplayScript, ARepeatedRequestGetsItsAnswersInTheRecordedOrder)
{
    const auto script = BuildReplayScript(ParseTrace("0 TX 41\n1 RX 01\n2 TX 42\n3 RX 02\n4 TX 41\n5 RX 03\n"));
    vr52sim::ReplayCursor cursor(script);
    // Gives the first byte of the matched reply, or 0 for no match; the recorded replies are 1, 2
    // and 3, so 0 cannot be mistaken for one of them.
    const auto answer = [&](uint8_t request) {
        const auto* exchange = cursor.Match({request});
        return exchange ? exchange->reply.at(0).bytes.at(0) : 0;
    };
    EXPECT_EQ(answer(0x41), 1);
    // The search goes on from the last match, so it passes over the exchange of 0x42 and finds the
    // second 0x41, whose reply is 3.
    EXPECT_EQ(answer(0x41), 3);
    EXPECT_EQ(answer(0x41), 1); // the trace has gone by: from its beginning again
    EXPECT_EQ(answer(0x42), 2);
    // A request found nowhere gives null, even though the search may start again from the
    // beginning.
    EXPECT_EQ(cursor.Match({0x43}), nullptr);
}

// "Tempo: N mS" is the line's own time, which no replay repeats to the
// millisecond.
std::string WithoutTimes(const std::string& out)
{
    return std::regex_replace(out, std::regex("Tempo: [0-9]+ mS"), "Tempo: ? mS");
}

class ReplayCli : public ::testing::Test {
protected:
    // Puts the program and the device path in front of the command's own arguments; `args` is
    // taken by value so that it can be changed here.
    CliResult run(const vr52sim::SimulatedReader& reader, std::vector<std::string> args)
    {
        args.insert(args.begin(), {VR52LQ_CLI_PATH, "--device", reader.DevicePath()});
        return RunCli(args);
    }
};

TEST_F(ReplayCli, ARawTraceOfSlaveCommandsReplaysToTheSameOutputEvenWhenStrict)
{
    vr52sim::SimulatedReader original;
    original.setTag("0123456789");
    original.setInputs(true, false, true);
    std::string trace, printed;
    // read-tag comes twice so that the joined trace holds a repeated request. The trace is taken
    // from the error stream and the printed result from the output stream, which keeps the two
    // apart.
    for (const char* command : {"read-tag", "read-inputs", "read-facility", "read-tag"}) {
        const auto r = run(original, {"--trace=raw", command});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        trace += r.err;
        printed += r.out;
    }

    vr52sim::SimulatedReader replay; // no tag, inputs low: only the trace can answer
    replay.Replay(BuildReplayScript(ParseTrace(trace)), {.fast = false, .strict = true});
    std::string replayed;
    for (const char* command : {"read-tag", "read-inputs", "read-facility", "read-tag"}) {
        const auto r = run(replay, {command});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        replayed += r.out;
    }
    // Both sides lose their times before they are compared; all other text has to be equal.
    EXPECT_EQ(WithoutTimes(replayed), WithoutTimes(printed));

    // Strict: a request the trace does not hold gets no answer at all.
    EXPECT_NE(run(replay, {"beep"}).exitCode, 0);
}

// In this protocol the host answers a frame before the next one comes, so the trace holds requests
// in between the frames and the replay has to keep the two in step.
TEST_F(ReplayCli, AConfirmingCaptureReplaysByteForByteWithItsFramesAtTheirTimes)
{
    vr52sim::SimulatedReader original;
    original.StartMaster(2, "0123456789", 150);
    const auto first = run(original, {"--trace=raw", "capture", "--protocol", "2", "--frames", "4"});
    ASSERT_EQ(first.exitCode, 0) << first.err;

    vr52sim::SimulatedReader replay;
    replay.Replay(BuildReplayScript(ParseTrace(first.err)), {.fast = false, .strict = true});
    const auto second = run(replay, {"capture", "--protocol", "2", "--frames", "4"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Compared without WithoutTimes, so whatever capture prints must be the same to the last
    // character.
    EXPECT_EQ(second.out, first.out);
}

// The window's saved monitor log, written by the core's frame log from what
// the link traced, replays as the raw trace does.
class ReplayMonitorLog : public SimFixture {};

TEST_F(ReplayMonitorLog, ASavedMonitorLogAnswersTheSameTagRead)
{
    sim().setTag("0012345678");
    auto monitor = std::make_shared<vr52lq::FrameMonitor>();
    auto log = std::make_shared<vr52lq::FrameLog>(1000);
    // The sink holds shared pointers of its own to the monitor and the log. One traced event may
    // complete several frames or none, hence the loop.
    vr52lq::SetTraceSink([monitor, log](const vr52lq::TraceEvent& event) {
        for (auto& frame : monitor->Feed(event))
            log->Append(std::move(frame));
    });
    ASSERT_TRUE(OpenCom1());
    vr52lq::Win1252Text text;
    int32_t number = 0;
    uint8_t err = 0;
    ASSERT_TRUE(vr52lq::CmdReadTag(false, text, number, err));
    vr52lq::ClosePort();
    // The sink is taken away before the second read, so the replay's own traffic does not reach
    // the log.
    vr52lq::SetTraceSink(nullptr);
    TempFolder folder;
    const std::string path = folder.path("monitor.txt");
    log->Save(path);

    // This reader is given no tag, so the number read below can only come from the saved log.
    vr52sim::SimulatedReader replay;
    replay.Replay(BuildReplayScript(vr52sim::ReadTrace(path)), {.fast = true, .strict = true});
    ASSERT_TRUE(vr52lq::OpenPort(replay.DevicePath()));
    vr52lq::Win1252Text again;
    int32_t againNumber = 0;
    EXPECT_TRUE(vr52lq::CmdReadTag(false, again, againNumber, err)) << int(err);
    vr52lq::ClosePort();
    EXPECT_EQ(againNumber, number);
    EXPECT_EQ(again, text);
}

} // namespace
