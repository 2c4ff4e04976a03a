/*
 * Checks how a COM number gets its device path. Bindings are written to and read from the [portas]
 * section of an ini file, loaded into memory as saved devices, and then ranked against values set
 * by the program, environment variables and the /dev/ttyS default. That memory and those variables
 * belong to the whole process, so the fixture clears them around each test and points the settings
 * folder into a temporary one. The remaining tests cover where the settings file lives, which
 * paths may be bound and the order in which devices are listed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/port_settings_file.h"
#include "link/port_bindings.h"
#include "link/port_names.h"
#include "link/serial_devices.h"
#include "temp_folder.h"

using namespace vr52lq;
namespace fs = std::filesystem;
using Bindings = std::map<int, std::string>;

namespace {
// The stream is a temporary, so it is flushed and closed when the statement ends and the next line
// of a test can already read the bytes.
void writeFile(const std::string& path, const std::string& bytes)
{
    // An ofstream does not create folders. Without this the open would fail silently and leave no
    // file.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace

// Keeps the environment and the bindings in force to this test.
class PortBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ports count from 1. An empty device takes the program's own setting away, so the lookup
        // falls through to the weaker sources.
        for (int n = 1; n <= kPortCount; ++n) {
            ::unsetenv(PortEnvironmentName(n).c_str());
            SetPortDevice(n, "");
        }
        // Saved bindings are held apart from the program's and need clearing on their own. The
        // config folder set next keeps SavePortBinding away from the settings of whoever runs the
        // tests.
        SetSavedPortDevices({});
        ::setenv("XDG_CONFIG_HOME", tmp.path("config").c_str(), 1);
    }
    void TearDown() override
    {
        // SetUp does the clearing but also sets XDG_CONFIG_HOME again, so the variable has to be
        // unset after this call, not before.
        SetUp();
        ::unsetenv("XDG_CONFIG_HOME");
    }
    TempFolder tmp;
};

TEST_F(PortBindingsTest, TheFileKeepsWhatElseItHoldsAndEachBindingOnce)
{
    const std::string file = tmp.path("vr52lq.ini");
    // The input ends its lines in a bare \n and has a section on either side of [portas], to show
    // what a write does to text it does not own.
    writeFile(file, "[General]\nlastDir=/home/tec\n\n[portas]\nCOM1=/dev/ttyUSB0\n\n[janela]\ngeometry=@ByteArray(x)\n");
    WritePortBinding(file, 3, "/dev/ttyACM0");
    WritePortBinding(file, 1, "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
    // COM1 was in the file already: its value is replaced, not added a second time.
    EXPECT_EQ(ReadPortBindings(file), (Bindings{{1, "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"}, {3, "/dev/ttyACM0"}}));
    WritePortBinding(file, 1, "");
    WritePortBinding(file, 5, ""); // removing what is not there changes nothing
    // The other sections keep their place and text, but the whole file now ends its lines in \r\n,
    // including lines no binding touched.
    EXPECT_EQ(FileContents(file), "[General]\r\nlastDir=/home/tec\r\n\r\n[portas]\r\nCOM3=/dev/ttyACM0\r\n\r\n"
                                  "[janela]\r\ngeometry=@ByteArray(x)\r\n");

    // A new file, in a folder that does not exist yet.
    const std::string fresh = tmp.path("a/b/vr52lq.ini");
    WritePortBinding(fresh, 2, "/dev/ttyS1");
    EXPECT_EQ(FileContents(fresh), "[portas]\r\nCOM2=/dev/ttyS1\r\n");
    // A file that does not exist reads as no bindings, not as an error.
    EXPECT_EQ(ReadPortBindings(tmp.path("absent.ini")), Bindings{});
}

TEST_F(PortBindingsTest, ValuesReadAsTheSettingsObjectWritesThem)
{
    const std::string file = tmp.path("vr52lq.ini");
    // Each line tries one rule of the format, and the line ends are mixed on purpose.
    writeFile(file, "[portas]\r\n"
                    "COM1 = /dev/ttyUSB0   ; comentário\n"
                    "COM2=\"/dev/serial/by-id/usb-A B;C,D\"\n"
                    "COM3=\"/tmp/a\\\\b\\\"c\"\n"
                    "COM4=/dev/x\\x00e9y\n"
                    "COM5=@@/strange\n"
                    "COM6=@Variant(abc)\n"
                    "COM7=\n"
                    "COM8=/dev/old\nCOM8=/dev/new\n"
                    "COMX=/dev/no\nnot a line\n"
                    "[outro]\nCOM1=/dev/other\n");
    // COM1 loses its blanks and comment, while quotes keep the ; and , of COM2. In COM4 the escape
    // \x00e9 stops at the y, which is no hex digit, and becomes é, the two UTF-8 bytes C3 A9. A
    // doubled @ stands for one, but @Variant(...) gives no binding, nor does an empty value. Of
    // two COM8 lines the last wins, and the COM1 under [outro] does not count.
    EXPECT_EQ(ReadPortBindings(file), (Bindings{{1, "/dev/ttyUSB0"},
                                                {2, "/dev/serial/by-id/usb-A B;C,D"},
                                                {3, "/tmp/a\\b\"c"},
                                                {4, "/dev/x\xC3\xA9y"},
                                                {5, "@/strange"},
                                                {8, "/dev/new"}}));
}

TEST_F(PortBindingsTest, WrittenValuesReadBackUnchanged)
{
    const std::string file = tmp.path("vr52lq.ini");
    // After two ordinary device names come values that a plain key=value line would damage: a
    // semicolon that starts a comment, a quote and a backslash, letters outside ASCII and a blank
    // at the end.
    const std::vector<std::string> devices = {
        "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
        "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
        "/tmp/with space ;semicolon, comma = equals",
        "/tmp/quote\"back\\slash",
        "/tmp/ação ",
    };
    for (const auto& device : devices) {
        WritePortBinding(file, 4, device);
        EXPECT_EQ(ReadPortBindings(file), (Bindings{{4, device}})) << FileContents(file);
    }
    WritePortBinding(file, 4, devices[0]);
    // The round trip above would also pass if each value were quoted or escaped. This pins the
    // plain form for a path that needs neither.
    EXPECT_NE(FileContents(file).find("COM4=" + devices[0] + "\r\n"), std::string::npos) << "plain paths stay plain";
}

TEST_F(PortBindingsTest, ProgramThenEnvironmentThenSavedThenDefault)
{
    // The default counts from zero: COM2 is ttyS1. From here each step adds a stronger source and
    // leaves the weaker ones set, so each answer shows which one wins.
    EXPECT_EQ(DeviceForPort(2).path, "/dev/ttyS1");
    EXPECT_EQ(DeviceForPort(2).source, PortSource::Default);
    SetSavedPortDevices({{2, "/dev/ttyUSB0"}});
    EXPECT_EQ(DeviceForPort(2).path, "/dev/ttyUSB0");
    EXPECT_EQ(DeviceForPort(2).source, PortSource::Saved);
    ::setenv("VR52LQ_COM2", "/dev/ttyACM0", 1);
    EXPECT_EQ(DevicePathForName("COM2"), "/dev/ttyACM0");
    EXPECT_EQ(DeviceForPort(2).source, PortSource::Environment);
    EXPECT_EQ(PortSourceText(2, PortSource::Environment), "ambiente (VR52LQ_COM2)");
    SetPortDevice(2, "/dev/pts/7");
    EXPECT_EQ(DeviceForPort(2).path, "/dev/pts/7");
    EXPECT_EQ(DeviceForPort(2).source, PortSource::Program);
    EXPECT_EQ(DeviceForPort(3).path, "/dev/ttyS2") << "other ports keep their default";
}

TEST_F(PortBindingsTest, SavedBindingsLoadAtStartAndAVanishedDeviceShowsMissing)
{
    const std::string present = tmp.path("dev/ttyUSB0");
    // An empty ordinary file will do, since the table's present flag asks whether the path exists,
    // not whether it is a serial port.
    writeFile(present, "");
    const std::string link = tmp.path("dev/serial/by-id/usb-Gone-if00-port0");
    fs::create_directories(fs::path(link).parent_path());
    fs::create_symlink(tmp.path("dev/ttyUSB9"), link); // dangling: unplugged

    SavePortBinding(1, present);
    SavePortBinding(2, link);
    EXPECT_EQ(PortSettingsPath(), tmp.path("config") + "/vr52lq/vr52lq.ini");
    EXPECT_EQ(ReadPortBindings(PortSettingsPath()), (Bindings{{1, present}, {2, link}}));

    // Empties the memory only. What LoadSavedPortBindings brings back must therefore come from the
    // file.
    SetSavedPortDevices({}); // a new run
    LoadSavedPortBindings();
    const std::vector<PortBinding> table = PortBindings();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kPortCount));
    EXPECT_EQ(table[0].device.path, present);
    EXPECT_EQ(table[0].device.source, PortSource::Saved);
    EXPECT_TRUE(table[0].present);
    EXPECT_EQ(table[1].device.path, link);
    // The link itself is still in the folder. Being present is judged by what it leads to, and the
    // binding is kept although that is gone.
    EXPECT_FALSE(table[1].present);
    // The table counts from 0 and ports from 1, so entry 7 is COM8, whose default is ttyS7.
    EXPECT_EQ(table[7].device.path, "/dev/ttyS7");
    EXPECT_EQ(table[7].device.source, PortSource::Default);

    SavePortBinding(1, "");
    EXPECT_EQ(DeviceForPort(1).source, PortSource::Default) << "a removed binding is out of force at once";

    // A file that cannot be read leaves every port at its default.
    fs::remove(PortSettingsPath());
    // A folder under the file's name cannot be read as a file even by root, which a mode change
    // would not ensure. Port 2 still had a binding in force, so the load must clear the old ones
    // too.
    fs::create_directory(PortSettingsPath());
    LoadSavedPortBindings();
    EXPECT_EQ(DeviceForPort(2).source, PortSource::Default);
}

TEST_F(PortBindingsTest, SettingsFileFollowsTheBaseDirectoryRules)
{
    ::setenv("HOME", tmp.path("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative XDG_CONFIG_HOME is passed over as if unset, and .config under HOME is used.
    EXPECT_EQ(PortSettingsPath(), tmp.path("home") + "/.config/vr52lq/vr52lq.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PortSettingsPath(), tmp.path("home") + "/.config/vr52lq/vr52lq.ini");
}

TEST_F(PortBindingsTest, OnlyAbsolutePrintablePathsCanBeBound)
{
    EXPECT_EQ(PortDeviceRefusal("/dev/ttyUSB0"), "");
    EXPECT_EQ(PortDeviceRefusal("/dev/serial/by-id/usb-ação"), "");
    // The length 7 keeps the NUL inside the last string (five characters, the NUL and the x).
    // Built from the literal alone it would end at "/dev/".
    for (const std::string& bad : std::vector<std::string>{"", "ttyUSB0", "./ttyUSB0", "/dev/tty\nUSB0", {"/dev/\0x", 7}})
        EXPECT_NE(PortDeviceRefusal(bad), "") << bad;
}

TEST_F(PortBindingsTest, DevicesByIdFirstThenUsbAcmAndSerialInNumericOrder)
{
    const std::string dev = tmp.path("dev");
    // The names with 10 tell numeric from alphabetical order, and tty0 and console must not be
    // listed.
    for (const char* name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyACM0", "ttyUSB0", "tty0", "console", "ttyUSB10"})
        writeFile(dev + "/" + name, "");
    fs::create_directories(dev + "/serial/by-id");
    // A relative link target counts from the link's own folder, so ../../ttyUSB1 is the ttyUSB1
    // made above.
    fs::create_symlink("../../ttyUSB1", dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    fs::create_symlink("../../ttyUSB7", dev + "/serial/by-id/usb-Gone-if00-port0"); // unplugged

    std::vector<std::string> paths;
    for (const auto& device : FindSerialDevices(dev))
        paths.push_back(device.path);
    // ttyUSB1 appears twice, by its lasting name and by its own, while the link to the absent
    // ttyUSB7 is left out.
    EXPECT_EQ(paths, (std::vector<std::string>{dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0", dev + "/ttyUSB0",
                                               dev + "/ttyUSB1", dev + "/ttyUSB10", dev + "/ttyACM0", dev + "/ttyS2",
                                               dev + "/ttyS10"}));
    EXPECT_EQ(FindSerialDevices(dev)[0].target, fs::canonical(dev + "/ttyUSB1").string());
    EXPECT_TRUE(FindSerialDevices(tmp.path("nowhere")).empty());

    ::setenv("VR52LQ_DEV_DIR", dev.c_str(), 1);
    EXPECT_EQ(SerialDeviceFolder(), dev);
    ::unsetenv("VR52LQ_DEV_DIR");
    EXPECT_EQ(SerialDeviceFolder(), "/dev");
}
