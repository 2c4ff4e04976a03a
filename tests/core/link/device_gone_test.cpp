/*
 * Removes a simulated reader while a command, a list transfer or a capture is under way, and
 * measures how soon the call gives up. Each of these tests first sets how the simulator behaves,
 * then arms the killer, then makes the call that is to be interrupted. The loss outlives that
 * call: later calls fail quickly until the port is opened again, which the last test checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "files/text_file.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "reader/captured_tag.h"
#include "reader/reader_commands.h"
#include "reader/tag_list_transfer.h"
#include "reader_killer.h"
#include "sim_fixture.h"
#include "temp_folder.h"

using namespace vr52lq;
using vr52sim::Fault;
using Clock = std::chrono::steady_clock;

// The reader taken away in the middle of each kind of work: the work ends
// within 500 ms of it, fails with its own code, and the link says which
// device went.
class DeviceGone : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        // Kept as a copy because one test destroys the simulator and still needs the path for the
        // expected message.
        path_ = sim().DevicePath();
        ASSERT_TRUE(OpenCom1());
    }

    void expectNamed()
    {
        EXPECT_TRUE(PortHungUp());
        EXPECT_EQ(LastPortError(), "O dispositivo " + path_ + " deixou de responder (desconectado ou fechado).");
    }

    // Fills 16 bytes for each record from 0xB000 and sets the parameters with the same address and
    // the count, both high byte first: 600 records give 02 58.
    void loadReaderList(int records)
    {
        std::vector<uint8_t> memory(static_cast<std::size_t>(records) * 16, 'A');
        sim().setMemory(0xB000, memory);
        sim().setParameter(9, {0xB0, 0x00});
        sim().setParameter(11, {static_cast<uint8_t>(records >> 8), static_cast<uint8_t>(records)});
    }

    std::string path_;
    TempFolder folder_;
};

TEST_F(DeviceGone, ASilentExchangeEndsAtOnceWithCode7)
{
    // With no answer coming, the command is still waiting when the reader goes.
    sim().SetFault(Fault::Silence);
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(1));
    uint8_t err = 0xFF;
    EXPECT_FALSE(CmdBeep(err));
    EXPECT_LT(killer.MsSinceKill(), 500);
    EXPECT_EQ(err, kErrNoReply);
    expectNamed();

    // Every later call fails at once without waiting on the dead line.
    const auto start = Clock::now();
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(CmdBeep(err));
    EXPECT_LT(ElapsedMs(start), 1000); // a call that waited on the line would take far longer
    // The code changes from no reply to a write error, as these calls fail before there is a reply
    // to wait for.
    EXPECT_EQ(err, kErrWrite);
}

TEST_F(DeviceGone, AnUploadEndsAtOnce)
{
    sim().SetPaced(true);
    std::vector<std::string> lines{"VR52LQ"};
    // The list must be long enough for the upload to be still running at the tenth request.
    for (int k = 0; k < 600; ++k)
        lines.push_back("9BEA00*TAG");
    WriteTextLines(folder_.path("list.txt"), lines);
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(10));
    uint8_t err = 0;
    EXPECT_FALSE(UploadTagList(kDefaultListAddress, folder_.path("list.txt"), err));
    EXPECT_LT(killer.MsSinceKill(), 500);
    EXPECT_NE(err, kErrNone);
    // The failure belongs to the link, so no fault may be reported in the list file.
    EXPECT_TRUE(LastListRefusal().empty());
    expectNamed();
}

TEST_F(DeviceGone, ADownloadEndsAtOnceAndKeepsTheWholeBlocksBeside)
{
    sim().SetPaced(true);
    loadReaderList(600);
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(6));
    uint8_t err = 0;
    const std::string file = folder_.path("down.txt");
    EXPECT_FALSE(DownloadTagList(file, err));
    EXPECT_LT(killer.MsSinceKill(), 500);
    expectNamed();
    // The requested name stays free, so a cut download cannot be taken for a complete one; what
    // arrived goes to a second name.
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(LastPartialListFile(), folder_.path("down-parcial.txt"));
    const auto kept = ReadTextLines(LastPartialListFile());
    ASSERT_GE(kept.size(), 1u);
    EXPECT_EQ(kept[0], "VR52LQ");
    // The header is taken off before counting. Blocks hold eight records, so 1, 9 or 17 lines
    // pass; a lone header means no block was completed.
    EXPECT_EQ((kept.size() - 1) % 8, 0u) << "whole blocks only";
}

TEST_F(DeviceGone, ACaptureWaitEndsAtOnceAndNeverWaitsAgain)
{
    // The reader goes between the head of a frame and its tail.
    sim().InjectNext(Fault::LateTail);
    sim().StartMaster(1, "0000000042", 10, 1);
    ReaderKiller killer(sim_, [](vr52sim::SimulatedReader& reader) {
        reader.WaitForFramesSent(0, std::chrono::seconds(1));
    });
    std::string frame, tag;
    int32_t value = 0;
    uint8_t err = 0;
    const auto start = Clock::now();
    // A capture read may return before the reader is gone, so it is repeated; the ten seconds keep
    // the test from hanging if the loss is never noticed.
    while (!PortHungUp() && ElapsedMs(start) < 10000)
        ReadCapturedTag(1, frame, tag, value, err);
    EXPECT_LT(killer.MsSinceKill(), 500);
    EXPECT_TRUE(err == kErrNoFrame || err == kErrBadFrame) << int(err);
    expectNamed();

    const auto after = Clock::now();
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(ReadCapturedTag(1, frame, tag, value, err));
    EXPECT_LT(ElapsedMs(after), 1000); // a call that waited on the line would take far longer
}

TEST_F(DeviceGone, TheNextOpenStartsClean)
{
    // Destroying the simulator takes the device away with no call in progress, so the next command
    // is the one that finds out.
    sim_.reset();
    uint8_t err = 0;
    EXPECT_FALSE(CmdBeep(err));
    expectNamed();
    sim_ = std::make_unique<vr52sim::SimulatedReader>();
    // The new simulator has a device path of its own, so COM 1 must be pointed at it before
    // opening.
    SetPortDevice(1, sim().DevicePath());
    ASSERT_TRUE(OpenCom1());
    // Opening has to clear both the lost state and the old message, or the command below would be
    // refused on a working line.
    EXPECT_FALSE(PortHungUp());
    EXPECT_EQ(LastPortError(), "");
    EXPECT_TRUE(CmdBeep(err)) << int(err);
}
