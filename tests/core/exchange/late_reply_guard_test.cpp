#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "exchange/late_reply_guard.h"
#include "exchange/reader_errors.h"
#include "files/late_reply_mark.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "monitor/frame_line.h"
#include "monitor/frame_monitor.h"
#include "reader/reader_commands.h"
#include "reader_killer.h"
#include "sim_fixture.h"
#include "temp_folder.h"

using namespace vr52lq;
using vr52sim::Fault;
using Clock = std::chrono::steady_clock;

// A reply carries no command letter: one that comes after its exchange gave
// up (7 s after its request here, 1 s past the exchange's 6) must not be read
// as the answer of the next request on the line.
class LateReply : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        sim().setParameter(14, {0x2D}); // read timeout 45 s: the late answer
        sim().setParameter(8, {0x05});  // facility code
        sim().setParameter(0, {0x01, 0xE2, 0x40});
        sim().setTag("0012345678");
        ASSERT_TRUE(OpenCom1());
    }

    // The read timeout, answered late: the call gives up with byERR 07.
    void readTimeoutAnsweredLate()
    {
        sim().InjectNext(Fault::LateReply);
        uint8_t timeout = 0, err = 0;
        EXPECT_FALSE(CmdReadReadTimeout(timeout, err));
        EXPECT_EQ(err, kErrNoReply);
    }

    void expectFacilityCode()
    {
        uint8_t code = 0, err = 0;
        EXPECT_TRUE(CmdReadFacilityCode(code, err)) << "byERR " << int(err);
        EXPECT_EQ(code, 0x05) << "the late answer was taken for this one";
    }
};

TEST_F(LateReply, TheNextCommandGetsItsOwnAnswer)
{
    readTimeoutAnsweredLate();
    expectFacilityCode();

    // The serial number's answer must not come out as a tag either.
    sim().InjectNext(Fault::LateReply);
    std::string serial;
    uint8_t err = 0;
    EXPECT_FALSE(CmdReadSerialNumber(serial, err));
    Win1252Text tag;
    int32_t number = 0;
    EXPECT_TRUE(CmdReadTag(false, tag, number, err)) << "byERR " << int(err);
    EXPECT_EQ(tag, "0012345678");
}

TEST_F(LateReply, TheMonitorShowsTheLateReplyDiscardedBeforeTheNextRequest)
{
    FrameMonitor monitor;
    std::vector<std::string> lines;
    SetTraceSink([&](const TraceEvent& event) {
        for (const auto& f : monitor.Feed(event))
            lines.push_back(FrameLine(f).substr(20)); // without the time and gap
    });
    readTimeoutAnsweredLate();
    expectFacilityCode();
    SetTraceSink(nullptr); // before the sink's monitor goes
    const std::vector<std::string> expected = {
        "TX AA genérica | F Parâmetro | L=2 | 4C 0E \"L.\" | soma 8B certa | lê timeout de leitura",
        "-- falha: byERR = 07 (nenhum cabeçalho de resposta em 5 s)",
        "RX AA genérica | resposta a F Parâmetro | L=2 | 32 44 \"2D\" | soma 61 certa | atrasada, descartada; "
        "timeout de leitura 45 s",
        "TX AA genérica | F Parâmetro | L=2 | 4C 08 \"L.\" | soma 85 certa | lê facility code",
        "RX AA genérica | resposta a F Parâmetro | L=2 | 30 35 \"05\" | soma 50 certa | facility code $05",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(LateReply, TheNextProgramOnThePortGetsItsOwnAnswer)
{
    // The tool runs once a command: all this program knew goes with it, but
    // the note it left for the device stays.
    readTimeoutAnsweredLate();
    ResetTerminalState();
    ASSERT_TRUE(OpenCom1());
    expectFacilityCode();
    EXPECT_FALSE(LateReplyMarkLeft(sim().DevicePath(), kLongestReplyDelayMs)) << "the note outlived its wait";
}

TEST_F(LateReply, OnlyTheCallAfterAFailureWaits)
{
    uint8_t err = 0;
    // A good exchange after a good one starts at once.
    ASSERT_TRUE(CmdBeep(err));
    auto start = Clock::now();
    ASSERT_TRUE(CmdBeep(err));
    EXPECT_LT(ElapsedMs(start), 500);

    // A reader that never answers: the next call waits for the reply it
    // might still send, to 8 s after the failed wait began, then no more.
    sim().InjectNext(Fault::Silence);
    start = Clock::now();
    EXPECT_FALSE(CmdBeep(err));
    EXPECT_EQ(err, kErrNoReply);
    const auto failed = Clock::now();
    EXPECT_TRUE(CmdBeep(err)) << "byERR " << int(err);
    EXPECT_GE(ElapsedMs(failed), 1000);
    EXPECT_LT(ElapsedMs(start), 9500);
    start = Clock::now();
    EXPECT_TRUE(CmdBeep(err));
    EXPECT_LT(ElapsedMs(start), 500);

    // A failure with a reply, however wrong, leaves nothing to wait for.
    sim().InjectNext(Fault::BadChecksum);
    EXPECT_FALSE(CmdBeep(err));
    start = Clock::now();
    EXPECT_TRUE(CmdBeep(err));
    EXPECT_LT(ElapsedMs(start), 500);
}

TEST_F(LateReply, AReaderThatGoesAwayEndsTheWaitAtOnce)
{
    sim().InjectNext(Fault::Silence);
    uint8_t err = 0;
    EXPECT_FALSE(CmdBeep(err));
    // Struck half a second into the next call's wait, which sends nothing.
    ReaderKiller killer(sim_, [](vr52sim::SimulatedReader& reader) {
        reader.WaitForRequests(2, std::chrono::milliseconds(500));
    });
    EXPECT_FALSE(CmdBeep(err));
    EXPECT_LT(killer.MsSinceKill(), 500);
    EXPECT_TRUE(PortHungUp());
}

// The note between programs: one file a device, read only for that device,
// never for longer than the longest wait, and only when it is a plain file.
TEST(LateReplyMark, TheNoteOfADevice)
{
    const TempFolder folder;
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", folder.dir().c_str(), 1);
    const std::string device = "/dev/ttyUSB0";
    const std::string path = LateReplyMarkPath(device);
    EXPECT_EQ(path.rfind(folder.path("vr52lq-resposta-"), 0), 0u) << path;
    EXPECT_NE(LateReplyMarkPath("/dev/ttyUSB1"), path);

    EXPECT_FALSE(LateReplyMarkLeft(device, 8000));
    WriteLateReplyMark(device, 1500);
    const auto left = LateReplyMarkLeft(device, 8000);
    ASSERT_TRUE(left);
    EXPECT_GT(*left, 1000u);
    EXPECT_LE(*left, 1500u);
    EXPECT_EQ(LateReplyMarkLeft(device, 800), 800u) << "a clock set back cannot stretch it";

    const auto note = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    note(device + "\r\n0\r\n");
    EXPECT_EQ(LateReplyMarkLeft(device, 8000), 0u) << "over long ago";
    for (const std::string& text : {std::string("/dev/ttyUSB9\r\n99999999999999\r\n"), device + "\r\nxyz\r\n",
                                   device + "\r\n12", std::string()}) {
        note(text);
        EXPECT_FALSE(LateReplyMarkLeft(device, 8000)) << text;
    }
    RemoveLateReplyMark(device);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(LateReplyMarkLeft(device, 8000)) << "a FIFO would hold the read for good";
    RemoveLateReplyMark(device);
    EXPECT_FALSE(std::filesystem::exists(path));
    RemoveLateReplyMark(device); // nothing there: harmless

    if (saved.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}
