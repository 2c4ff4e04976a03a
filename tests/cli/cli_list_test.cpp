#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

#include "sim_fixture.h"
#include "tag_list_file.h"
#include "text_file.h"

extern char** environ;

namespace fs = std::filesystem;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliList : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        dir_ = fs::temp_directory_path() / ("cli_list_test." + std::to_string(::getpid()) + "." +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        SimFixture::TearDown();
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string contents(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs vr52lq-cli against the simulated reader; stdout and stderr go to files
    // (so no progress bar is drawn) unless `stderrFd` names a terminal for stderr.
    CliRun cli(std::vector<std::string> args, int stderrFd = -1)
    {
        args.insert(args.begin(), {VR52LQ_CLI_PATH, "--device", sim().DevicePath()});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (stderrFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        CliRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = contents(path("out"));
        if (stderrFd < 0)
            run.err = contents(path("err"));
        return run;
    }

    // The reader's list: `records` records at 0xB000 and its address and count.
    std::vector<std::string> readerList(int records)
    {
        // The returned lines start with the VR52LQ header, so a result can be compared whole with
        // the downloaded file and has one entry more than there are records.
        std::vector<std::string> lines{"VR52LQ"};
        Bytes memory;
        // Record k is 9B EA k followed by one repeated letter: k = 2 gives 9B EA 02 and then C to
        // the end. The differing third byte makes a swapped or repeated record show up in a
        // comparison.
        for (int k = 0; k < records; ++k) {
            vr52lq::TagRecord r{};
            r[0] = 0x9B;
            r[1] = 0xEA;
            r[2] = static_cast<uint8_t>(k);
            for (std::size_t i = 3; i < r.size(); ++i)
                r[i] = static_cast<uint8_t>('A' + k % 26);
            memory.insert(memory.end(), r.begin(), r.end());
            lines.push_back(vr52lq::LineFromRecord(r));
        }
        sim().setMemory(0xB000, memory);
        // Both parameters hold their high byte first. The count's high byte is fixed at zero here,
        // so this helper serves at most 255 records.
        sim().setParameter(9, {0xB0, 0x00});
        sim().setParameter(11, {0x00, static_cast<uint8_t>(records)});
        return lines;
    }

    fs::path dir_;
};

TEST_F(CliList, UploadWritesTheListAtB000OrTheGivenAddress)
{
    vr52lq::WriteTextLines(path("list.txt"), {"VR52LQ", "9BEA85*AAA", "000001*Portão"});
    CliRun run = cli({"upload-list", path("list.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Lista gravada com sucesso!!\n");
    EXPECT_EQ(run.err, "") << "no progress bar into a file";
    EXPECT_EQ(sim().parameter(9), (Bytes{0xB0, 0x00}));
    EXPECT_EQ(sim().parameter(11), (Bytes{0x00, 0x02}));
    const auto memory = sim().memory(0xB000, 32);
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 6), (Bytes{0x9B, 0xEA, 0x85, 'A', 'A', 'A'}));

    run = cli({"upload-list", "--address", "2a00", path("list.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(sim().parameter(9), (Bytes{0x2A, 0x00}));
    EXPECT_EQ(sim().memory(0x2A00, 32), memory);
}

TEST_F(CliList, UploadRefusals)
{
    vr52lq::WriteTextLines(path("lower.txt"), {"vr52lq", "9BEA85*AAA"});
    vr52lq::WriteTextLines(path("list.txt"), {"VR52LQ", "9BEA85*AAA"});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"upload-list", path("lower.txt")}, 1, "ERRO!!\n"},
        {{"upload-list", path("missing.txt")}, 64, "Arquivo inválido!!\n"},
        {{"upload-list", path("list.txt"), "--address", "B0000"}, 64, ""},
        {{"upload-list", path("list.txt"), "--address", "XYZ"}, 64, ""},
        {{"upload-list", path("list.txt"), "--address"}, 64, ""},
        {{"upload-list"}, 64, ""},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_TRUE(sim().Requests().empty());

    sim().InjectNext(Fault::BlockNotAcknowledged);
    const CliRun refused = cli({"upload-list", path("list.txt")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "ERRO!!\n");
}

TEST_F(CliList, DownloadWritesTheNamedFile)
{
    const auto lines = readerList(5);
    const CliRun run = cli({"download-list", path("down.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(vr52lq::ReadTextLines(path("down.txt")), lines);
    EXPECT_EQ(contents(path("down.txt")).substr(0, 8), "VR52LQ\r\n");
}

TEST_F(CliList, ProgressBarOnATerminal)
{
    std::vector<std::string> lines{"VR52LQ"};
    for (int k = 0; k < 9; ++k)
        lines.push_back("9BEA0" + std::to_string(k) + "*X");
    vr52lq::WriteTextLines(path("list.txt"), lines);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);

    const CliRun run = cli({"upload-list", path("list.txt")}, terminal);
    ::close(terminal);
    std::string shown;
    char chunk[4096];
    for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
        shown.append(chunk, static_cast<std::size_t>(n));
    ::close(master);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(shown.find("\r[" + std::string(40, '-') + "] 0/9"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r[" + std::string(40, '#') + "] 9/9"), std::string::npos) << shown;
}

TEST_F(CliList, FailedDownloadNamesThePartialFile)
{
    const auto lines = readerList(12);
    vr52lq::WriteTextLines(path("down.txt"), {"old"});
    CliRun run;
    std::thread client([&] { run = cli({"download-list", path("down.txt")}); });
    // The first block's request has been answered once the simulator logs it;
    // the tool then rests 500 ms before asking for the second.
    const bool firstBlockAsked = sim().WaitForRequests(3, std::chrono::seconds(10));
    sim().InjectNext(Fault::ReplyFrameMissing);
    client.join();
    ASSERT_TRUE(firstBlockAsked);
    EXPECT_EQ(run.exitCode, 1);
    const std::string partial = path("down-parcial.txt");
    EXPECT_EQ(run.err, "ERRO!!\nRegistros lidos antes da falha gravados em: " + partial + "\n");
    EXPECT_EQ(contents(path("down.txt")), "old\r\n");
    EXPECT_EQ(vr52lq::ReadTextLines(partial), std::vector<std::string>(lines.begin(), lines.begin() + 9));
}

} // namespace
