#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_fixture.h"
#include "temp_folder.h"

using Lines = std::vector<std::string>;

namespace {

struct CliRun {
    int exitCode = -1;
    Lines out; // stdout, line by line
    std::string err;
};

Lines lines(const std::string& text)
{
    Lines result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::string twoDigitYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int yy = (local.tm_year + 1900) % 100;
    return {static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10)};
}

class CliProduction : public CliFixture {
protected:
    // Every write goes into the production record: a fresh one per test, never
    // the user's own.
    void SetUp() override
    {
        CliFixture::SetUp();
        ::setenv("VR52LQ_RECORD_PATH", record_.path("registro.sqlite").c_str(), 1);
        ::setenv("VR52LQ_STATION_FILE", record_.path("estacao.ini").c_str(), 1);
        ::unsetenv("VR52LQ_RECORD_URL");
        ::setenv("VR52LQ_TAG_LOG", testLog().c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("VR52LQ_TAG_LOG");
        CliFixture::TearDown();
    }

    std::string testLog() const { return record_.path("TAG_ATIVO.TXT"); }

    CliRun cli(std::vector<std::string> args)
    {
        CliResult run = CliFixture::cli(std::move(args));
        return {run.exitCode, lines(run.out), std::move(run.err)};
    }

    void setTag(const vr52sim::ActiveTagState& tag) { sim().setActiveTag(tag); }

    TempFolder record_;
};

} // namespace

TEST_F(CliProduction, SerialNumberWritesReadsBackAndSummarises)
{
    const CliRun run = cli({"serial-number", "05", "001"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const int32_t serial = std::stoi("05" + twoDigitYear() + "001");
    const auto id = sim().activeTag().factoryId;
    EXPECT_EQ((uint32_t(id[0]) << 24 | uint32_t(id[1]) << 16 | uint32_t(id[2]) << 8 | id[3]), uint32_t(serial));
    ASSERT_EQ(run.out.size(), 3u);
    EXPECT_EQ(run.out[0], "Tag gravado!!");
    EXPECT_EQ(run.out[1], "TAG lido!!");
    EXPECT_TRUE(run.out[2].ends_with(" - " + std::to_string(serial))) << run.out[2];
}

TEST_F(CliProduction, SerialNumberFailuresGoToStderr)
{
    vr52sim::ActiveTagState tag;
    tag.storeOtherId = std::array<uint8_t, 4>{1, 2, 3, 4};
    setTag(tag);
    CliRun run = cli({"serial-number", "05", "001"});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.out.size(), 2u);
    EXPECT_EQ(run.out[0], "Tag gravado!!");
    EXPECT_TRUE(run.err.ends_with("Gravação inválida!!\n")) << run.err;

    tag = {};
    tag.answerErro = true;
    setTag(tag);
    run = cli({"serial-number", "05", "002"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, (Lines{" - 0"}));
    EXPECT_TRUE(run.err.ends_with("Erro na comunicação com o tag!!\n")) << run.err;

    sim().InjectNext(vr52sim::Fault::WrongHead);
    run = cli({"serial-number", "05", "003"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, Lines{});
    // The record's word on the unknown outcome follows the failure.
    EXPECT_TRUE(run.err.starts_with("Erro de comunicação!!\n")) << run.err;
}

TEST_F(CliProduction, SerialNumberRefusesTextThatIsNotANumberBeforeSending)
{
    const CliRun run = cli({"serial-number", "0A", "001"});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "Erro da execução da função!!\n");
    EXPECT_TRUE(sim().ReceivedBytes().empty());
    EXPECT_EQ(cli({"serial-number", "05"}).exitCode, 64);
}

TEST_F(CliProduction, PageTestRunsItsStepsAndTotalsAndKeepsTheLogAsTheWindowDoes)
{
    const CliRun run = cli({"page-test", "--steps", "16", "--interval", "0"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.out.size(), 20u);
    EXPECT_EQ(run.out[0], "Log do teste: " + testLog());
    for (int step = 0; step < 16; ++step)
        EXPECT_TRUE(run.out[step + 1].starts_with(std::to_string(step % 15 + 1) + "*")) << run.out[step + 1];
    EXPECT_EQ(Lines(run.out.begin() + 17, run.out.end()),
              (Lines{"Gravação ok: 16", "Erro de gravação: 0", "Erro de comunicação: 0"}));
    EXPECT_EQ(sim().Requests().size(), 17u); // the opening packet and 16 pages

    // The file holds what the run printed after its first line, in
    // Windows-1252 with CR LF.
    std::string expected;
    for (std::size_t i = 1; i < 17; ++i)
        expected += run.out[i] + "\r\n";
    expected += "Grava\xE7\xE3o ok: 16\r\nErro de grava\xE7\xE3o: 0\r\nErro de comunica\xE7\xE3o: 0\r\n";
    EXPECT_EQ(FileContents(testLog()), expected);
}

TEST_F(CliProduction, PageTestCountsRefusedWritesAndFails)
{
    vr52sim::ActiveTagState tag;
    tag.answerErro = true;
    setTag(tag);
    const CliRun run = cli({"page-test", "--steps", "2", "--interval", "0"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, (Lines{"Log do teste: " + testLog(), "1*Página: 1: Erro na comunicação com o tag!!",
                              "2*Página: 2: Erro na comunicação com o tag!!", "Gravação ok: 0",
                              "Erro de gravação: 2", "Erro de comunicação: 0"}));
    for (const auto& bad : {Lines{"page-test"}, Lines{"page-test", "--steps", "0"}, Lines{"page-test", "--steps"}})
        EXPECT_EQ(cli(bad).exitCode, 64);
}
