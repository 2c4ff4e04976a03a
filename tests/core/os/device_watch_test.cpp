// The device watch wakes its waiter when a name comes or goes in a watched
// folder (udev making and removing /dev/ttyUSB0 and its by-id link), also in
// a folder made after the watch began, and says nothing otherwise.
#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>

#include "os/device_watch.h"
#include "temp_folder.h"

using vr52lq::platform::DeviceWatch;
namespace fs = std::filesystem;

namespace {
// Generous: the machine is loaded, and the tests may run under a sanitizer.
constexpr int kEventMs = 5000;

bool woken(const DeviceWatch& watch, int ms)
{
    pollfd ready{watch.Descriptor(), POLLIN, 0};
    return ::poll(&ready, 1, ms) == 1;
}

// The waiter is woken within `ms`, and what woke it is news.
bool saw(DeviceWatch& watch, int ms = kEventMs)
{
    return woken(watch, ms) && watch.TakeEvents();
}
} // namespace

TEST(DeviceWatch, NamesComingAndGoingWakeTheWaiter)
{
    TempFolder tmp;
    DeviceWatch watch;
    ASSERT_GE(watch.Descriptor(), 0);
    const fs::path byId = tmp.dir() / "serial" / "by-id";
    const auto all = {tmp.dir().string(), (tmp.dir() / "serial").string(), byId.string()};
    watch.Watch(all); // serial/by-id does not exist yet
    EXPECT_FALSE(watch.TakeEvents());

    std::ofstream(tmp.dir() / "ttyUSB0").put('x');
    EXPECT_TRUE(saw(watch));
    std::ofstream(tmp.dir() / "ttyUSB0").put('y'); // a write is no name coming or going
    EXPECT_FALSE(saw(watch, 200));

    fs::create_directories(byId);
    EXPECT_TRUE(saw(watch));
    watch.Watch(all); // now it is there
    fs::create_symlink(tmp.dir() / "ttyUSB0", byId / "usb-Sim-port0");
    EXPECT_TRUE(saw(watch));
    fs::remove(byId / "usb-Sim-port0");
    EXPECT_TRUE(saw(watch));

    // The last adapter gone takes the by-id folder with it; it is watched
    // again once it is made again and asked for.
    fs::remove(byId);
    EXPECT_TRUE(saw(watch));
    fs::create_directories(byId);
    EXPECT_TRUE(saw(watch));
    watch.Watch(all);
    fs::create_symlink(tmp.dir() / "ttyUSB0", byId / "usb-Sim-port0");
    EXPECT_TRUE(saw(watch));

    // A folder no longer asked for is no longer heard.
    watch.Watch({tmp.dir().string()});
    fs::remove(byId / "usb-Sim-port0");
    EXPECT_FALSE(saw(watch, 200));
}
