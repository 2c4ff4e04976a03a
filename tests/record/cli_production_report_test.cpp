/*
 * Runs the production-report command as a child process on a record prepared by each test, and
 * checks its text, its CSV form, its exit codes and its peak memory. Records are filled through
 * the record library or plain SQL and then read back by the program, so library and program must
 * agree on the same file. The summary is compared both with the library's own report lines and
 * with literal text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_usage.h"
#include "cli_process.h"
#include "production_record.h"
#include "record_database.h"
#include "record_fixture.h"
#include "run_record.h"
#include "run_scenarios.h"

using namespace vr52lq::record;
using namespace run_scenarios;

namespace {

// Text after the last separator counts as a line, but a trailing separator adds no empty one:
// "a\nb\n" gives a and b, and empty text gives nothing. `end` must not be empty, or the search
// would never advance.
std::vector<std::string> lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> result;
    std::size_t from = 0;
    for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, from)) {
        result.push_back(text.substr(from, at - from));
        from = at + end.size();
    }
    if (from < text.size())
        result.push_back(text.substr(from));
    return result;
}

// `args` holds the options alone; the program and the command are put before them.
CliResult report(std::vector<std::string> args)
{
    args.insert(args.begin(), {VR52LQ_CLI_PATH, "production-report"});
    return RunCli(args);
}

class ProductionReport : public RecordFixture {};

TEST_F(ProductionReport, PrintsTheBatchAsTheRecordCountsIt)
{
    recordBatch();
    RunRecord record(settings());
    for (const BatchFilter& filter : {BatchFilter{}, BatchFilter{"2000-01-01", "Teste final", "Linha 1"}}) {
        std::vector<std::string> args;
        // An empty field leaves its option out altogether, because the program refuses an option
        // with an empty value.
        for (const auto& [option, value] : {std::pair{"--since", filter.since}, std::pair{"--plan", filter.planName},
                                            std::pair{"--station", filter.station}})
            if (!value.empty())
                args.insert(args.end(), {option, value});
        const CliResult result = report(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // Both sides come from the library's counting, so this only shows that the program passes
        // filters and lines on faithfully; the literal line below pins the wording and the
        // numbers.
        EXPECT_EQ(lines(result.out), BatchReportLines(record.Report(filter))) << args.size();
    }
    EXPECT_EQ(lines(report({"--plan", "Teste final", "--station", "Linha 1"}).out).at(0),
              "Unidades: 2; 4 execuções: aprovadas 3, reprovadas 1, interrompidas 0; rendimento na primeira "
              "passagem: 50,0 %");
}

// As the record's listing: Windows-1252, ";", CR LF, a header first.
TEST_F(ProductionReport, CsvIsForASpreadsheetOnAPortugueseWindowsPc)
{
    recordBatch();
    const CliResult result = report({"--csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With fewer than two bytes, size() - 2 would wrap around and substr would throw.
    ASSERT_GE(result.out.size(), 2u);
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "\r\n");
    const auto rows = lines(result.out, "\r\n");
    // Total 8 is 4 + 3 + 1, so the run still in progress stands outside it, and 33,3 % is 2 of 6
    // units. The operators (5 + 3) and the stations (4 + 4) each add up to the same 8. Literals
    // are split where the next letter, such as e or d, would be read as part of the hex escape.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Se\xE7\xE3o;Nome;Execu\xE7\xF5" "es;Aprovadas;Reprovadas;Interrompidas",
                        "Total;;8;4;3;1",
                        "Unidades;;6;;;",
                        "Rendimento na primeira passagem (%);;33,3;;;",
                        "Em andamento;;1;;;",
                        "Falhas por passo;Teste final, linha 5: read-inputs;2;0;2;0",
                        "Falhas por passo;Teste final, linha 7: read-tag;1;0;1;0",
                        "Falhas por motivo;E1: 1;2;0;2;0",
                        "Falhas por motivo;c\xF3" "digo de sa\xED" "da 1;1;0;1;0",
                        "Por operador;Ana;5;4;1;0",
                        "Por operador;Bruno;3;0;2;1",
                        "Por esta\xE7\xE3o;Linha 1;4;3;1;0",
                        "Por esta\xE7\xE3o;Linha 2;4;1;2;1",
                    }));
}

TEST_F(ProductionReport, BadArgumentsAndARecordThatCannotBeOpenedAreSaid)
{
    // 2026 is no leap year, --plan lacks its value, --station has an empty one, and --last is not
    // an option of this command.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--since", "ontem"}, {"--since", "2026-02-29"}, {"--plan"}, {"--station", ""}, {"--last", "3"}}) {
        const CliResult result = report(bad);
        EXPECT_EQ(result.exitCode, 64) << bad[0];
        EXPECT_NE(result.err.find("production-report"), std::string::npos) << result.err;
    }
    std::ofstream(path()).flush(); // an empty file where the record should be
    // A file of no bytes is an error of the record (1), kept apart from bad arguments (64), and
    // nothing may reach stdout.
    const CliResult result = report({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("está vazio"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

// A record of an earlier version that this station may only read has no
// tables of runs, and gets none: its report is empty, and its numbers stay
// as they were.
TEST_F(ProductionReport, AnOlderRecordThatMayOnlyBeReadReportsNoRuns)
{
    // The temporary closes the record at the end of this statement, before the permissions change.
    ProductionRecord(settings()).Reserve(RequestFor(526001), false);
    std::vector<std::string> argv;
    if (::geteuid() == 0) {
        argv = {"/usr/sbin/runuser", "-u", "nobody", "--"}; // permissions do not bind root
    } else {
        // The folder is locked as well as the file, since SQLite may create files of its own
        // beside the database.
        ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
        ASSERT_EQ(::chmod(folder_.path("").c_str(), 0555), 0);
    }
    argv.insert(argv.end(), {VR52LQ_CLI_PATH, "production-report"});
    // The folder gets its write permission back right after the run, before the checks, so that it
    // can be cleaned up whatever they find.
    const CliResult result = RunCli(argv);
    ::chmod(folder_.path("").c_str(), 0755);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Nenhuma execução terminada.\n");
    // Opened only after the program has ended, to see that it added no table and left the one
    // reservation in place.
    const auto db = OpenSqliteDatabase({path()});
    EXPECT_FALSE(db->HasTable("station_run"));
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM production_record"), (std::vector<Row>{{"1"}}));
}

// The database counts: a report on a year of a busy line takes the memory
// of a report on one run.
TEST_F(ProductionReport, AReportOnTheWholeRecordTakesNoMoreMemoryThanOnOneRun)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory aside: its peak says nothing of the report";
#endif
    // The pointer gives recordRun an object it can refer to and destroys it when the statement
    // ends, so the record is closed before the program is measured.
    recordRun(*std::make_unique<RunRecord>(settings()), {"U0", "Teste final", "Ana", "", Verdict::Approved});
    // The baseline for the comparison below: what the program needs for a single run. Measuring a
    // child keeps this test's own memory out of the figure.
    const ChildUsage one = RunMeasured({VR52LQ_CLI_PATH, "production-report"});
    ASSERT_EQ(one.exitCode, 0);
    const int runs = 100000;
    {
        const auto db = OpenSqliteDatabase({path()});
        // One transaction holds all the rows, and the enclosing scope closes the connection before
        // the program reads them.
        Transaction transaction(*db);
        // Every third run fails, each for a reason of its own (its unit's code).
        db->Query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST($1 AS INTEGER)) "
                  "INSERT INTO station_run (unit, plan_name, plan_hash, operator_name, station, host, pid, "
                  "started_seconds, started_time, started_local, verdict, failing_line, failing_step, reason) "
                  "SELECT 'U' || i, 'Teste final', 'h', 'Operador ' || (i % 40), 'Linha ' || (i % 7), 'bancada', "
                  "4242, 1797411160 + i, '2026-12-16 12:12:40', '2026-12-16 09:12:40 -0300', "
                  "CASE WHEN i % 3 = 0 THEN 'failed' ELSE 'approved' END, 8, 'read-serial', 'U' || i FROM n",
                  {std::to_string(runs)});
        transaction.Commit();
    }
    for (const auto& options : std::vector<std::vector<std::string>>{{}, {"--csv"}}) {
        std::vector<std::string> argv{VR52LQ_CLI_PATH, "production-report"};
        argv.insert(argv.end(), options.begin(), options.end());
        const ChildUsage all = RunMeasured(argv);
        EXPECT_EQ(all.exitCode, 0) << argv.back();
        // 20 * 1024 KiB is 20 MiB of slack. With 33333 different failure reasons, a program that
        // gathered them all would be likely to show it here.
        EXPECT_LT(all.peakKiB - one.peakKiB, 20 * 1024) << argv.back() << ": " << all.peakKiB << " KiB for "
                                                        << runs << " runs, " << one.peakKiB << " KiB for one";
    }
    const auto shown = lines(report({}).out);
    ASSERT_FALSE(shown.empty());
    // i % 3 = 0 holds for 33333 of 100000 rows. The other 66667 and the approved U0 make 66668,
    // and 66668 of 100001 units is 66,7 %.
    EXPECT_EQ(shown[0], "Unidades: 100001; aprovadas 66668, reprovadas 33333, interrompidas 0; rendimento na "
                        "primeira passagem: 66,7 %");
}

} // namespace
