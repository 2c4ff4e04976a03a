/*
 * Drives the program's record commands against the simulated reader, with a SQLite record in a
 * fresh folder for each test. Every command is a process of its own, so only the record file
 * carries the numbers from one call to the next. The checks read the exit code (0 done, 64 refused
 * number or arguments, 1 record not opened), the listing, and the reader's request count, which
 * shows whether anything was sent to it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "temp_folder.h"

namespace {

// getline drops the line feed but keeps a carriage return, so CSV rows still end in \r here.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Pads to three digits: 7 gives "007" and 100 stays as it is. The comparison comes first because 3
// - size() is unsigned and would wrap for longer numbers.
std::string number(int n)
{
    std::string text = std::to_string(n);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

class CliRecord : public CliFixture {
protected:
    // The programs started by a test inherit this environment. The record URL is cleared so that
    // one set on the machine running the tests does not reach them.
    void SetUp() override
    {
        CliFixture::SetUp();
        ::unsetenv("VR52LQ_RECORD_URL");
        ::setenv("VR52LQ_RECORD_PATH", folder_.path("registro.sqlite").c_str(), 1);
        ::setenv("VR52LQ_STATION", "Estação 1", 1);
    }
    TempFolder folder_;
};

TEST_F(CliRecord, HundredTagsLeaveHundredRecordsAndASecondRunIsRefused)
{
    for (int n = 1; n <= 100; ++n) {
        const CliResult run = cli({"serial-number", "07", number(n)});
        ASSERT_EQ(run.exitCode, 0) << n << run.err;
    }
    const CliResult csv = cli({"production-log", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const auto records = lines(csv.out);
    ASSERT_EQ(records.size(), 101u); // and the header
    EXPECT_TRUE(records[0].starts_with("Data e hora;Data e hora (UTC);Esta\xE7\xE3o;Semana;")) << records[0];
    EXPECT_NE(records[100].find(";Esta\xE7\xE3o 1;07;"), std::string::npos) << records[100];
    EXPECT_NE(records[100].find(";100;"), std::string::npos) << records[100];
    // The \r right after the last field shows that the repeat column closes the row.
    EXPECT_NE(records[100].find(";Tag gravado!! TAG lido!!;gravado;n\xE3o\r"), std::string::npos) << records[100];

    // Taken after the first round, so any request made during the refused second round would show
    // as a difference.
    const std::size_t sent = sim().Requests().size();
    for (int n = 1; n <= 100; ++n) {
        const CliResult run = cli({"serial-number", "07", number(n)});
        ASSERT_EQ(run.exitCode, 64) << n;
        ASSERT_NE(run.err.find("já gravado em"), std::string::npos) << run.err;
    }
    EXPECT_EQ(sim().Requests().size(), sent); // nothing went to the tag
    EXPECT_EQ(lines(cli({"next-free", "07"}).out), std::vector<std::string>{"101"});
}

TEST_F(CliRecord, ARepeatGoesAheadOnlyWhenAskedAndIsListedAsOne)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    const CliResult refused = cli({"serial-number", "05", "001"});
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_NE(refused.err.find("(Estação 1). Use --allow-repeat"), std::string::npos) << refused.err;

    const CliResult repeat = cli({"serial-number", "--allow-repeat", "--station", "Estação 2", "05", "001"});
    EXPECT_EQ(repeat.exitCode, 0) << repeat.err;
    EXPECT_NE(repeat.err.find("Repetição registrada."), std::string::npos) << repeat.err;

    const auto list = lines(cli({"production-log"}).out);
    // The header and two records: the refused attempt in between left no row.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[1].find("| Estação 1 | 05 | "), std::string::npos) << list[1];
    EXPECT_TRUE(list[1].ends_with("| Tag gravado!! TAG lido!! | gravado | não")) << list[1];
    EXPECT_NE(list[2].find("| Estação 2 |"), std::string::npos) << list[2];
    EXPECT_TRUE(list[2].ends_with("| gravado | sim")) << list[2];
}

TEST_F(CliRecord, LogFiltersAndBadArgumentsAreRefused)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    // The header alone, as no record is that recent; the next call finds the one record as well.
    EXPECT_EQ(lines(cli({"production-log", "--since", "9999-12-31"}).out).size(), 1u);
    EXPECT_EQ(lines(cli({"production-log", "--since", "2000-01-01", "--last", "5"}).out).size(), 2u);
    // In the last case --station takes "05" as its value, which leaves "001" as the only number.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"production-log", "--since", "ontem"},
                                                                 {"production-log", "--last", "0"},
                                                                 {"production-log", "--since"},
                                                                 {"next-free"},
                                                                 {"serial-number", "--station", "05", "001"}})
        EXPECT_EQ(cli(bad).exitCode, 64) << bad[0] << " " << bad[1];
}

TEST_F(CliRecord, ARecordThatCannotBeOpenedStopsTheWriteBeforeAnythingIsSent)
{
    ::setenv("VR52LQ_RECORD_PATH", (folder_.path("nenhum") + "/registro.sqlite").c_str(), 1);
    // A plain file stands where the path needs a folder, so the record cannot be opened or
    // created, not even by root, whom permissions would not stop.
    std::FILE* plain = std::fopen(folder_.path("nenhum").c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    const CliResult run = cli({"serial-number", "05", "001"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Registro de produção"), std::string::npos) << run.err;
    // The number must be reserved in the record before the tag is written, so with no record the
    // reader sees no request.
    EXPECT_TRUE(sim().Requests().empty());
}

} // namespace
