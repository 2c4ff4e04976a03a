// The tool's session log: --log ARQUIVO or VR52LQ_LOG_DIR keep every line
// the tool prints, stdout and stderr alike, stamped with the port; a log that
// cannot be written never fails the operation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "temp_folder.h"

using vr52sim::Fault;

namespace {
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log is Windows-1252; the tool prints UTF-8. The texts here hold only
// letters Windows-1252 shares with Latin-1.
std::string fromLatin1(const std::string& bytes)
{
    std::string utf8;
    for (const unsigned char c : bytes) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Each line of the log, without its stamp; every line must have one (the
// local time to the millisecond, then the port) and end in CR LF.
std::vector<std::string> unstamped(const std::string& log, const std::string& port)
{
    const std::regex stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} " + port + " ");
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < log.size()) {
        const std::size_t end = log.find("\r\n", from);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF: " << log.substr(from);
        if (end == std::string::npos)
            break;
        const std::string line = log.substr(from, end - from);
        std::smatch found;
        EXPECT_TRUE(std::regex_search(line, found, stamp)) << line;
        lines.push_back(found.empty() ? line : found.suffix().str());
        from = end + 2;
    }
    return lines;
}

bool holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines a run printed, in order, stdout's and stderr's.
std::vector<std::string> printed(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

class CliSessionLog : public CliFixture {
protected:
    void TearDown() override
    {
        ::unsetenv("VR52LQ_LOG_DIR");
        CliFixture::TearDown();
    }
    TempFolder folder_;
};

TEST_F(CliSessionLog, ANamedLogKeepsStdoutStderrAndTheTraceAppendedAcrossCalls)
{
    sim().setTag("0012345678");
    const std::string log = folder_.path("sessao.log");
    const CliResult read = cli({"--log", log, "--trace", "read-tag"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    sim().SetFault(Fault::BadChecksum);
    const CliResult failed = cli({"--log", log, "read-tag"});
    EXPECT_EQ(failed.exitCode, 1);

    const std::vector<std::string> lines = unstamped(fromLatin1(contents(log)), "COM1");
    std::vector<std::string> expected;
    for (const CliResult* run : {&read, &failed})
        for (const std::string& text : {run->out, run->err})
            for (const std::string& line : printed(text))
                expected.push_back(line);
    ASSERT_FALSE(read.out.empty());
    for (const std::string& line : expected)
        EXPECT_TRUE(holds(lines, line)) << line << "\n" << contents(log);
    EXPECT_EQ(lines.size(), expected.size()) << contents(log);
    EXPECT_TRUE(holds(lines, "Erro de comunicação!! byERR = 08"));
}

TEST_F(CliSessionLog, TheLogFolderVariableTakesTheDaysFileInWindows1252)
{
    sim().setTag("0012345678");
    sim().SetFault(Fault::BadChecksum);
    ::setenv("VR52LQ_LOG_DIR", folder_.dir().string().c_str(), 1);
    const CliResult run = cli({"read-tag"});
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.dir()))
        files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex("vr52lq-[0-9]{4}-[0-9]{2}-[0-9]{2}\\.log"))) << files[0];
    const std::vector<std::string> lines = unstamped(contents(folder_.path(files[0])), "COM1");
    EXPECT_TRUE(holds(lines, "Erro de comunica\xe7\xe3o!! byERR = 08")) << contents(folder_.path(files[0]));
}

TEST_F(CliSessionLog, ALogThatCannotBeWrittenIsSaidOnceAndTheOperationGoesOn)
{
    sim().setTag("0012345678");
    const CliResult run = cli({"--log", folder_.path("sumiu/sessao.log"), "--trace", "read-tag"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("0012345678"), std::string::npos) << run.out;
    const std::string said = "log da sessão";
    const std::size_t first = run.err.find(said);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, first + 1), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" RX AA genérica"), std::string::npos) << run.err; // the trace still there
}
