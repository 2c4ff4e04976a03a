// COM numbers bound to devices by name, through list-ports, bind-port and --port.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

// A /dev of the test's own, whose serial/by-id holds a name for the simulated
// reader's pseudo-terminal, and a settings folder of its own; the tool
// inherits both through the environment.
class CliPorts : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        fs::create_directories(tmp.path("dev/serial/by-id"));
        fs::create_symlink(sim().DevicePath(), byId);
        ::setenv("VR52LQ_DEV_DIR", tmp.path("dev").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", tmp.path("config").c_str(), 1);
        for (int n = 1; n <= 8; ++n)
            ::unsetenv(("VR52LQ_COM" + std::to_string(n)).c_str());
    }
    void TearDown() override
    {
        ::unsetenv("VR52LQ_DEV_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("VR52LQ_COM2");
        CliFixture::TearDown();
    }

    static CliResult run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VR52LQ_CLI_PATH);
        return RunCli(args);
    }

    TempFolder tmp;
    const std::string byId = tmp.path("dev/serial/by-id/usb-VR52LQ_Simulado_0001-if00-port0");
};

TEST_F(CliPorts, ABoundNameIsListedAndOpenedByItsComNumber)
{
    const CliResult before = run({"list-ports"});
    EXPECT_EQ(before.exitCode, 0) << before.err;
    EXPECT_NE(before.out.find("COM 2: /dev/ttyS1 (padrão"), std::string::npos) << before.out;
    EXPECT_NE(before.out.find("Dispositivos encontrados:\n  " + byId + " -> " + sim().DevicePath() + "\n"),
              std::string::npos)
        << before.out;

    const CliResult bind = run({"bind-port", "2", byId});
    EXPECT_EQ(bind.exitCode, 0) << bind.err;
    EXPECT_EQ(bind.out + bind.err, "") << "a binding that succeeds is silent";
    EXPECT_EQ(FileContents(tmp.path("config/vr52lq/vr52lq.ini")), "[portas]\r\nCOM2=" + byId + "\r\n");

    const CliResult after = run({"list-ports"});
    EXPECT_NE(after.out.find("COM 2: " + byId + " (salvo)\n"), std::string::npos) << after.out;
    const CliResult beep = run({"--port", "2", "beep"});
    EXPECT_EQ(beep.exitCode, 0) << beep.err;
    EXPECT_EQ(sim().beeps(), 1);

    // The environment still wins, and the list says so.
    ::setenv("VR52LQ_COM2", "/dev/vr52lq-elsewhere", 1);
    EXPECT_NE(run({"list-ports"}).out.find("COM 2: /dev/vr52lq-elsewhere (ambiente (VR52LQ_COM2), ausente)"),
              std::string::npos);
    const CliResult overridden = run({"bind-port", "2", byId});
    EXPECT_EQ(overridden.exitCode, 0);
    EXPECT_NE(overridden.err.find("VR52LQ_COM2"), std::string::npos) << overridden.err;
    ::unsetenv("VR52LQ_COM2");

    EXPECT_EQ(run({"unbind-port", "2"}).exitCode, 0);
    EXPECT_NE(run({"list-ports"}).out.find("COM 2: /dev/ttyS1 (padrão"), std::string::npos);
}

TEST_F(CliPorts, AVanishedDeviceIsListedMissingAndFailsOnlyWhenOpened)
{
    ASSERT_EQ(run({"bind-port", "3", byId}).exitCode, 0);
    fs::remove(byId); // the adapter was unplugged

    const CliResult list = run({"list-ports"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_NE(list.out.find("COM 3: " + byId + " (salvo, ausente)\n"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("  " + byId), std::string::npos) << "a dangling name is not a device found";

    const CliResult beep = run({"--port", "3", "beep"});
    EXPECT_EQ(beep.exitCode, 2);
    EXPECT_NE(beep.err.find(byId), std::string::npos) << beep.err;

    // Binding a device that is not there yet is allowed, with a warning.
    const CliResult early = run({"bind-port", "4", tmp.path("dev/ttyUSB5")});
    EXPECT_EQ(early.exitCode, 0);
    EXPECT_NE(early.err.find("não existe agora"), std::string::npos) << early.err;
}

TEST_F(CliPorts, ASettingsFileThatCannotBeWrittenIsAFailureNotAUsageError)
{
    // The settings folder would have to go inside a plain file: not even root can.
    std::ofstream(tmp.path("plain")) << "x";
    ::setenv("XDG_CONFIG_HOME", tmp.path("plain").c_str(), 1);
    const CliResult bind = run({"bind-port", "1", byId});
    EXPECT_EQ(bind.exitCode, 1);
    EXPECT_NE(bind.err.find("vr52lq.ini"), std::string::npos) << bind.err;
    EXPECT_EQ(bind.out, "");
}
