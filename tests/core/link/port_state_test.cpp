// The state of a COM number as the window shows it, and a port bound to a
// by-id name: the name is followed at each open, so an adapter that comes
// back under another ttyUSB number is found again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/protocol_state.h"
#include "link/port_names.h"
#include "link/port_state.h"
#include "link/serial_link.h"
#include "os/serial_platform.h"
#include "reader/reader_commands.h"
#include "sim_fixture.h"
#include "simulated_reader.h"
#include "temp_folder.h"

using namespace vr52lq;
namespace fs = std::filesystem;

namespace {
bool beep()
{
    uint8_t err = 0;
    return CmdBeep(err);
}
} // namespace

// COM 1 bound to a by-id link in a folder of the test's own, as udev makes
// one for a USB adapter.
class PortStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminalState();
        SetPortDevice(1, "");
        fs::create_directories(byIdFolder());
        SetSavedPortDevices({{1, link()}});
    }
    void TearDown() override
    {
        ResetProtocolState();
        SetSavedPortDevices({});
    }

    fs::path byIdFolder() const { return tmp.dir() / "serial" / "by-id"; }
    std::string link() const { return (byIdFolder() / "usb-Sim_Reader_0001-if00-port0").string(); }
    // The adapter comes back: udev makes the by-id link again, to wherever
    // the kernel put the device this time.
    void plugIn(const vr52sim::SimulatedReader& reader) const
    {
        fs::remove(link());
        fs::create_symlink(reader.DevicePath(), link());
    }

    TempFolder tmp;
};

TEST_F(PortStateTest, ByIdBindingIsFollowedAtEachOpen)
{
    vr52sim::SimulatedReader first;
    vr52sim::SimulatedReader second; // the same adapter, plugged back as another device
    ASSERT_NE(first.DevicePath(), second.DevicePath());
    plugIn(first);
    ASSERT_TRUE(OpenPortByNumber(1)) << LastPortError();
    ASSERT_TRUE(beep());
    ClosePortIfOpen();

    fs::remove(link()); // pulled
    EXPECT_FALSE(OpenPortByNumber(1));
    EXPECT_EQ(LastOpenFailure().fault, platform::OpenFault::Missing);
    EXPECT_EQ(PortStateOf(1).presence, PortPresence::Waiting);

    plugIn(second);
    EXPECT_EQ(PortStateOf(1).target, fs::canonical(second.DevicePath()).string());
    ASSERT_TRUE(OpenPortByNumber(1)) << LastPortError();
    ASSERT_TRUE(beep());
    EXPECT_EQ(first.beeps(), 1);
    EXPECT_EQ(second.beeps(), 1);
    EXPECT_EQ(LastOpenFailure().attempt, 0u); // a good open forgets the failure
}

TEST_F(PortStateTest, EachStateAndItsLine)
{
    vr52sim::SimulatedReader reader;
    plugIn(reader);
    const std::string target = fs::canonical(reader.DevicePath()).string();
    PortState state = PortStateOf(1);
    EXPECT_EQ(state.device, link());
    EXPECT_EQ(PortStateLine(state), "COM 1 (" + link() + " -> " + target + "): disponível");

    ASSERT_TRUE(OpenPortByNumber(1));
    EXPECT_EQ(PortStateLine(PortStateOf(1)), "COM 1 (" + link() + " -> " + target + "): conectado");
    ClosePortIfOpen();

    // Another program holds the device: only the open finds out, and says so.
    std::string error;
    const platform::Handle other = platform::OpenDevice(reader.DevicePath(), 19200, error);
    ASSERT_NE(other, platform::kInvalidHandle) << error;
    EXPECT_EQ(PortStateOf(1).presence, PortPresence::Available);
    EXPECT_FALSE(OpenPortByNumber(1));
    state = PortStateOf(1);
    EXPECT_EQ(state.presence, PortPresence::Busy);
    EXPECT_EQ(state.reason, LastPortError());
    EXPECT_NE(state.reason.find("em uso por outro programa"), std::string::npos) << state.reason;
    EXPECT_EQ(PortPresenceText(state.presence), "porta ocupada");
    platform::CloseDevice(other);
    EXPECT_NE(PortStateOf(2).presence, PortPresence::Busy); // COM 2 names another device
    ASSERT_TRUE(OpenPortByNumber(1));
    ClosePortIfOpen();
    EXPECT_EQ(PortStateOf(1).presence, PortPresence::Available);

    // A file that is no serial port: the line says why.
    const std::string plain = tmp.path("not-a-port");
    std::ofstream(plain).put('x');
    SetSavedPortDevices({{1, plain}});
    EXPECT_FALSE(OpenPortByNumber(1));
    state = PortStateOf(1);
    EXPECT_EQ(state.presence, PortPresence::Failed);
    EXPECT_EQ(PortStateLine(state), "COM 1 (" + plain + "): falha ao abrir (" + LastPortError() + ")");
    EXPECT_TRUE(state.target.empty());
}

TEST_F(PortStateTest, PermissionIsToldBeforeAnyOpen)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every device";
    const std::string locked = tmp.path("ttyUSB7");
    std::ofstream(locked).put('x');
    ::chmod(locked.c_str(), 0);
    SetSavedPortDevices({{1, locked}});
    EXPECT_EQ(PortStateOf(1).presence, PortPresence::Denied);
    EXPECT_FALSE(OpenPortByNumber(1));
    EXPECT_EQ(LastOpenFailure().fault, platform::OpenFault::Denied);
    EXPECT_NE(PortStateOf(1).reason.find("dialout"), std::string::npos);
}

// Whoever held the port lost it when the adapter was pulled: plugged back,
// the port is not shown as still held.
TEST_F(PortStateTest, AFailureTheDeviceOutlivedIsShownNoMore)
{
    vr52sim::SimulatedReader reader;
    plugIn(reader);
    std::string error;
    const platform::Handle other = platform::OpenDevice(reader.DevicePath(), 19200, error);
    ASSERT_NE(other, platform::kInvalidHandle) << error;
    EXPECT_FALSE(OpenPortByNumber(1));
    platform::CloseDevice(other);

    PortStateView view;
    EXPECT_EQ(view.Refresh(1).presence, PortPresence::Busy);
    EXPECT_EQ(view.Refresh(1).presence, PortPresence::Busy); // nothing new: still what the open found
    fs::remove(link());
    EXPECT_EQ(view.Refresh(1).presence, PortPresence::Waiting);
    plugIn(reader);
    EXPECT_EQ(view.Refresh(1).presence, PortPresence::Available);
    EXPECT_EQ(PortStateOf(1).presence, PortPresence::Busy); // a view of its own still remembers
}

TEST_F(PortStateTest, TheFoldersWhoseChangesChangeTheState)
{
    ::setenv("VR52LQ_DEV_DIR", tmp.dir().c_str(), 1);
    vr52sim::SimulatedReader reader;
    plugIn(reader);
    const auto folders = FoldersToWatch(PortStateOf(1));
    ::unsetenv("VR52LQ_DEV_DIR");
    const std::string devices = tmp.dir().string();
    const std::string targetFolder = fs::canonical(reader.DevicePath()).parent_path().string();
    EXPECT_EQ(folders, (std::vector<std::string>{devices, devices + "/serial", devices + "/serial/by-id", targetFolder}));
}
