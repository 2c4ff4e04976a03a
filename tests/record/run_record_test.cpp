/*
 * Checks how station runs are kept in an SQLite file: Begin inserts a run as under way, Finish
 * adds its steps and verdict together, and Latest, Steps and Report read them back. Opening a
 * RunRecord has an effect of its own: it marks as INTERROMPIDO the runs of this machine that can
 * no longer get an outcome, so some tests open a second one just for that. Runs and serial numbers
 * share the one file, and a plain database handle on path() plants a trigger, a foreign row or a
 * version number that the record classes would not write themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli_process.h"
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_fixture.h"
#include "run_record.h"
#include "run_scenarios.h"

using namespace vr52lq;
using namespace vr52lq::record;
using namespace run_scenarios;

namespace {

class Runs : public RecordFixture {};

// Reads the run twice through the same RunRecord, once between Begin and Finish and once after, so
// that Finish is seen to complete the existing row rather than add a second one.
TEST_F(Runs, ARunIsKeptWithEveryStepAndItsVerdict)
{
    RunRecord record(settings("Linha 1"));
    const int64_t id = record.Begin({"ABC-001", "Teste final", "hash", "Ana"});
    auto latest = record.Latest({}, 10);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].verdict, "em andamento");
    EXPECT_TRUE(latest[0].ended.empty());

    RunReport report = reportOf({"ABC-001", "Teste final", "Ana", "Linha 1", Verdict::Failed, 5});
    report.steps[0].output = {"", "linha depois de uma vazia"}; // every line comes back as it was
    record.Finish(id, report);
    latest = record.Latest({}, 10);
    ASSERT_EQ(latest.size(), 1u);
    const RunSummary& run = latest[0];
    EXPECT_EQ(run.id, id);
    EXPECT_EQ(run.unit, "ABC-001");
    EXPECT_EQ(run.planName, "Teste final");
    EXPECT_EQ(run.planHash, "hash");
    EXPECT_EQ(run.operatorName, "Ana");
    EXPECT_EQ(run.station, "Linha 1");
    EXPECT_FALSE(run.host.empty());
    EXPECT_EQ(run.verdict, "REPROVADO");
    EXPECT_EQ(run.failingLine, 5);
    EXPECT_EQ(run.failingCommand, "read-inputs");
    EXPECT_EQ(run.expected, "E1: 1");
    EXPECT_EQ(run.came, "E1: 0 | E2: 0 | E3: 0 | Relé: 0");
    // The start time depends on the clock, so only its shape is checked: 10 characters of date, 8
    // of time, 5 of offset and 2 spaces make 25.
    EXPECT_EQ(run.started.size(), std::string("2026-12-31 14:05:09 -0300").size()) << run.started;
    // Plain text comparison works as a time comparison because both have the same fixed width,
    // largest unit first, as long as the offset stays the same.
    EXPECT_GE(run.ended, run.started);

    const auto steps = record.Steps(id);
    ASSERT_EQ(steps.size(), report.steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].line, report.steps[i].line) << i;
        EXPECT_EQ(steps[i].command, report.steps[i].command) << i;
        EXPECT_EQ(steps[i].passed, report.steps[i].passed) << i;
        EXPECT_EQ(steps[i].exitCode, report.steps[i].exitCode) << i;
        EXPECT_EQ(steps[i].output, report.steps[i].output) << i;
        EXPECT_EQ(steps[i].expected, report.steps[i].expected) << i;
        EXPECT_EQ(steps[i].took, report.steps[i].took) << i;
    }
    // An id that no run has gives an empty list, not an error.
    EXPECT_TRUE(record.Steps(id + 1).empty());
}

// A statement refused halfway through the steps (a disk that fills, a
// server that goes away) takes the whole outcome with it: the run stays
// under way, without a step, and is interrupted at the next opening.
TEST_F(Runs, ARunWhoseOutcomeCannotBeKeptLeavesNoHalfOfIt)
{
    RunRecord record(settings());
    const int64_t id = record.Begin({"U1", "Teste final", "hash", "Ana"});
    const auto db = OpenSqliteDatabase({path()});
    // The trigger is stored in the file, so it also fires for the connection that RunRecord holds.
    // It lets the rows before step_index 2 go in first, which is what makes this a failure halfway
    // and not at the start.
    db->Query("CREATE TRIGGER third_step BEFORE INSERT ON station_run_step WHEN NEW.step_index = 2 "
              "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    try {
        record.Finish(id, reportOf({"U1", "Teste final", "Ana", "", Verdict::Approved}));
        FAIL() << "the outcome was kept";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("(APROVADO) não ficou no registro"), std::string::npos) << e.what();
    }
    EXPECT_EQ(record.Latest({}, 1).at(0).verdict, "em andamento");
    EXPECT_TRUE(record.Steps(id).empty());
    // Counts the table itself, since Steps(id) would not show rows left behind under another run.
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM station_run_step"), (std::vector<Row>{{"0"}}));

    db->Query("DROP TRIGGER third_step");
    RunRecord again(settings());
    // The first RunRecord is still alive in this same process, yet the run is interrupted: after a
    // failed Finish it no longer counts as one still going on here.
    const RunSummary run = again.Latest({}, 1).at(0);
    EXPECT_EQ(run.verdict, "INTERROMPIDO");
    EXPECT_EQ(run.interruption, "o programa parou antes de registrar o resultado");
    // The verdict that could not be kept was an approval, and it must not reach the counts.
    EXPECT_EQ(again.Report({}).approved, 0);
}

// A run of this process still going on is left alone by every opening; one
// whose process was killed is interrupted by the next opening on its
// machine, and only there.
TEST_F(Runs, ARunWhoseProcessWasKilledIsInterruptedAtTheNextOpening)
{
    {
        RunRecord mine(settings());
        const int64_t id = mine.Begin({"U1", "Teste final", "hash", "Ana"});
        // This second opening happens while the run is under way in this very process, so a living
        // process id must be enough to spare it.
        EXPECT_EQ(RunRecord(settings()).Latest({}, 1).at(0).verdict, "em andamento");
        mine.Finish(id, reportOf({"U1", "Teste final", "Ana", "", Verdict::Approved}));
    }
    // Process id 999999999 is beyond what Linux hands out, so on this machine the run would look
    // dead; only the different host name keeps it under way. The stored verdict 'running' is what
    // Latest shows as "em andamento".
    OpenSqliteDatabase({path()})->Query(
        "INSERT INTO station_run (unit, plan_name, plan_hash, operator_name, station, host, pid, started_seconds, "
        "started_time, started_local, verdict) VALUES ('U9', 'Teste final', 'hash', 'Ana', 'Linha 9', "
        "'outra-maquina', 999999999, 0, '', '', 'running')");

    CliProcess worker({VR52LQ_RECORD_WORKER, "run", "Linha 1", "U2"});
    // The worker prints this line only after its Begin has returned, so from here on its row is in
    // the file.
    ASSERT_TRUE(worker.WaitForOutput("em andamento", std::chrono::seconds(30))) << worker.err;
    EXPECT_EQ(RunRecord(settings()).Latest({}, 1).at(0).verdict, "em andamento") << "its process still runs";
    worker.Interrupt();
    EXPECT_EQ(worker.Finish(), -1); // died of the signal, nothing cleaned up

    RunRecord record(settings());
    const auto runs = record.Latest({}, 0);
    // A limit of 0 returns all runs. The order is that of insertion, not of start time: U9 has
    // started_seconds 0 and still comes second.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].verdict, "APROVADO");
    EXPECT_EQ(runs[1].verdict, "em andamento") << "another machine's run: only that machine can tell";
    EXPECT_EQ(runs[2].unit, "U2");
    EXPECT_EQ(runs[2].station, "Linha 1");
    EXPECT_EQ(runs[2].verdict, "INTERROMPIDO");
    const BatchReport report = record.Report({});
    EXPECT_EQ(report.interrupted, 1);
    EXPECT_EQ(report.underWay, 1);
}

// Today's record, with serial numbers in every state, gets the tables of
// runs on its first use by a station run, and not one of its rows changes.
TEST_F(Runs, AnOlderRecordGetsTheTablesOfRunsAndKeepsEverySerialNumber)
{
    {
        ProductionRecord serials(settings());
        const Reservation written = serials.Reserve(RequestFor(526001), false);
        serials.StartWrite(written.id);
        serials.Finish(written.id, MadeUpReport(SerialWriteOutcome::Verified, "00.08.06.B1", "00.08.06.B1"));
        const Reservation refused = serials.Reserve(RequestFor(526002, "05", "002"), false);
        serials.Finish(refused.id, MadeUpReport(SerialWriteOutcome::WriteRefused, "", ""));
        // Left reserved on purpose, without StartWrite or Finish, so that the rows compared below
        // are in three different states.
        serials.Reserve(RequestFor(526003, "05", "003"), false);
    }
    const auto db = OpenSqliteDatabase({path()});
    // Using only the serial numbers does not create the tables of runs; the first RunRecord does.
    ASSERT_FALSE(db->HasTable("station_run"));
    const auto before = db->Query("SELECT * FROM production_record ORDER BY id");
    const auto versionBefore = db->Query("SELECT * FROM schema_version");
    ASSERT_EQ(before.size(), 3u);

    {
        RunRecord runs(settings());
        recordRun(runs, {"U1", "Teste final", "Ana", "", Verdict::Approved});
    }
    EXPECT_TRUE(db->HasTable("station_run"));
    EXPECT_TRUE(db->HasTable("station_run_step"));
    EXPECT_EQ(db->Query("SELECT * FROM production_record ORDER BY id"), before);
    EXPECT_EQ(db->Query("SELECT * FROM schema_version"), versionBefore);
    EXPECT_EQ(RunRecord(settings()).Report({}).approved, 1) << "created once, kept after";

    ProductionRecord serials(settings());
    EXPECT_EQ(serials.Reserve(RequestFor(526001), false).kind, Reservation::Kind::AlreadyWritten);
    // The three rows hold 001, 002 and 003, so 004 is next, just as if no run had been recorded.
    EXPECT_EQ(serials.NextFreeNumber("05", 2026), "004");
    EXPECT_EQ(serials.Latest({}).size(), 3u);
}

// The runs carry their own version in station_run_version, apart from schema_version. A 2 there
// locks this program out of the runs only, and a station can go on numbering.
TEST_F(Runs, TablesOfRunsOfANewerProgramAreRefused)
{
    RunRecord(settings()).Begin({"U1", "Teste final", "hash", "Ana"});
    OpenSqliteDatabase({path()})->Query("INSERT INTO station_run_version (version) VALUES (2)");
    try {
        RunRecord newer(settings());
        FAIL() << "runs of a newer program were opened";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("versão mais nova"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ProductionRecord(settings()).NextFreeNumber("05", 2026), "001") << "the serial numbers still open";
}

// Counts and lists are checked by the shared scenario helpers; what follows covers the station
// filter and the limit of Latest.
TEST_F(Runs, TheBatchReportCountsUnitsVerdictsAndFirstPasses)
{
    recordBatch();
    RunRecord record(settings());
    checkBatchCounts(record);
    checkBatchLists(record);

    const auto last = record.Latest({"", "", "Linha 1"}, 2);
    ASSERT_EQ(last.size(), 2u); // the latest two of the station, oldest first
    EXPECT_EQ(last[0].unit, "U1");
    EXPECT_EQ(last[0].verdict, "APROVADO");
    EXPECT_EQ(last[1].unit, "U7");
    EXPECT_EQ(last[1].verdict, "em andamento");
    // The one more is the run that recordBatch leaves under way, U7, which is not part of batch().
    EXPECT_EQ(record.Latest({}, 0).size(), batch().size() + 1);
}

// The sums tie together: 4 approved, 3 failed and 1 interrupted make the 8 runs, which are also
// the 5 and 3 of the operators and the 4 and 4 of the stations. The run under way stays out of
// them. Two of 6 units passing at first gives 33,3 %.
TEST_F(Runs, TheBatchReportReadsAsLines)
{
    recordBatch();
    RunRecord record(settings());
    EXPECT_EQ(BatchReportLines(record.Report({})),
              (std::vector<std::string>{
                  "Unidades: 6; 8 execuções: aprovadas 4, reprovadas 3, interrompidas 1; rendimento na primeira "
                  "passagem: 33,3 %",
                  "Em andamento: 1 execução",
                  "Falhas por passo:",
                  "  2  Teste final, linha 5: read-inputs",
                  "  1  Teste final, linha 7: read-tag",
                  "Falhas por motivo:",
                  "  2  E1: 1",
                  "  1  código de saída 1",
                  "Por operador:",
                  "  Ana: 5 execuções; aprovadas 4, reprovadas 1, interrompidas 0",
                  "  Bruno: 3 execuções; aprovadas 0, reprovadas 2, interrompidas 1",
                  "Por estação:",
                  "  Linha 1: 4 execuções; aprovadas 3, reprovadas 1, interrompidas 0",
                  "  Linha 2: 4 execuções; aprovadas 1, reprovadas 2, interrompidas 1",
              }));
    // With 4 runs of 4 units the separate count of runs is left out of the line; one unit of 4
    // gives 25,0 %.
    EXPECT_EQ(BatchReportLines(record.Report({"", "", "Linha 2"})).at(0),
              "Unidades: 4; aprovadas 1, reprovadas 2, interrompidas 1; rendimento na primeira passagem: 25,0 %");
    EXPECT_EQ(BatchReportLines(record.Report({"9999-01-01", "", ""})),
              (std::vector<std::string>{"Nenhuma execução terminada."}));
}

// Reasons that name the unit are as many as the units: the lists keep their
// length and end in one line of the rest.
TEST_F(Runs, ManyReasonsEndInOneLineOfTheRest)
{
    RunRecord record(settings());
    for (int i = 0; i < 30; ++i) {
        const std::string unit = "U" + std::to_string(i);
        RunReport report;
        report.verdict = Verdict::Failed;
        report.steps.push_back(step(8, "read-serial", false, 0, {"Número de série: 0"}, unit));
        // An index into steps, not a plan line: 0 picks the only step, whose line is 8.
        report.failing = 0;
        record.Finish(record.Begin({unit, "Teste final", "hash", "Ana"}), report);
    }
    const BatchReport report = record.Report({});
    EXPECT_EQ(report.failed, 30);
    EXPECT_EQ(report.failuresByStep, (std::vector<Count>{{"Teste final, linha 8: read-serial", 30, 0, 30, 0}}));
    // Twenty reasons are listed by name and the last entry sums up the others: 30 - 20 = 10. The
    // step is the same for all 30 units, so that list has a single entry.
    ASSERT_EQ(report.failuresByReason.size(), 21u);
    EXPECT_EQ(report.failuresByReason.back(), (Count{"outros motivos", 10, 0, 10, 0}));
}

// A line break in the unit or a tab in the operator's name makes Begin throw before it inserts
// anything, so no run is left under way.
TEST_F(Runs, TextsThatWouldSplitAListingAreRefusedBeforeTheRun)
{
    RunRecord record(settings());
    for (const RunStart& start : {RunStart{"U1\n", "Teste", "h", "Ana"}, RunStart{"U1", "Teste", "h", "Ana\tB"}})
        EXPECT_THROW(record.Begin(start), RecordError) << start.unit << start.operatorName;
    EXPECT_TRUE(record.Latest({}, 0).empty());
}

} // namespace
