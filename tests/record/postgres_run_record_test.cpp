/*
 * Exercises the record of station runs against a real PostgreSQL server that the suite starts
 * once. SetUp points the settings at that server through the environment, has a RunRecord make the
 * tables and empties them, so a test can count rows from zero. The tests act through RunRecord and
 * look behind it through db_, a separate connection that counts rows, plants a failing trigger or
 * takes rights away. Opening another RunRecord is itself a tested step, because that is when a run
 * left without an outcome turns to INTERROMPIDO.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli_process.h"
#include "postgres_server.h"
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "run_record.h"
#include "run_scenarios.h"

using namespace vr52lq;
using namespace vr52lq::record;
using namespace run_scenarios;

namespace {

// Station runs on a server of the test's own, started once; each test
// begins with no runs.
class PostgresRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        // A machine without the server programs skips the tests; one that has them but could not
        // start the server fails.
        if (!server_->installed())
            GTEST_SKIP() << server_->unavailable();
        ASSERT_TRUE(server_->unavailable().empty()) << server_->unavailable();
        ::setenv("VR52LQ_RECORD_URL", server_->Url().c_str(), 1);
        ::unsetenv("VR52LQ_RECORD_PATH");
        // Built only for its effect: opening the record makes the tables, which the DELETEs need
        // and which another test here drops.
        RunRecord tablesMade(stationSettings("Linha 1"));
        db_ = OpenPostgresDatabase({server_->Url()});
        // Steps go first, so that no step is ever left without its run.
        db_->Query("DELETE FROM station_run_step");
        db_->Query("DELETE FROM station_run");
    }

    static std::unique_ptr<PostgresServer> server_;
    std::unique_ptr<RecordDatabase> db_;
};

std::unique_ptr<PostgresServer> PostgresRuns::server_;

TEST_F(PostgresRuns, TheBatchReportCountsLikeTheLocalFile)
{
    recordBatch();
    RunRecord record(stationSettings("Linha 1"));
    checkBatchCounts(record);
    checkBatchLists(record);
    // Query returns text, so the count is compared with the string "20".
    EXPECT_EQ(db_->Query("SELECT COUNT(*) FROM station_run_step"), (std::vector<Row>{{"20"}}));
}

TEST_F(PostgresRuns, ARunWhoseOutcomeCannotBeKeptLeavesNoHalfOfIt)
{
    RunRecord record(stationSettings("Linha 1"));
    const int64_t id = record.Begin({"U1", "Teste final", "hash", "Ana"});
    // Refuses only the row whose step_index is 2, the third counting from 0, so earlier steps may
    // already be in when Finish fails.
    db_->Query("CREATE FUNCTION refuse_third() RETURNS trigger AS $$ BEGIN IF NEW.step_index = 2 THEN "
               "RAISE EXCEPTION 'disco cheio'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    db_->Query("CREATE TRIGGER third_step BEFORE INSERT ON station_run_step FOR EACH ROW "
               "EXECUTE FUNCTION refuse_third()");
    EXPECT_THROW(record.Finish(id, reportOf({"U1", "Teste final", "Ana", "", Verdict::Approved})), RecordError);
    // The trigger goes first: PostgreSQL will not drop a function that a trigger still uses.
    db_->Query("DROP TRIGGER third_step ON station_run_step");
    db_->Query("DROP FUNCTION refuse_third()");
    EXPECT_TRUE(record.Steps(id).empty());
    EXPECT_EQ(RunRecord(stationSettings("Linha 1")).Latest({}, 1).at(0).verdict, "INTERROMPIDO");
}

TEST_F(PostgresRuns, ARunWhoseProcessWasKilledIsInterruptedAtTheNextOpening)
{
    CliProcess worker({VR52LQ_RECORD_WORKER, "run", "Linha 2", "U2"});
    // Waits until the run is surely under way before it is read or interrupted.
    ASSERT_TRUE(worker.WaitForOutput("em andamento", std::chrono::seconds(30))) << worker.err;
    // While the worker lives, an opening by another process must leave its run alone.
    EXPECT_EQ(RunRecord(stationSettings("Linha 1")).Latest({}, 1).at(0).verdict, "em andamento");
    worker.Interrupt();
    EXPECT_EQ(worker.Finish(), -1);
    const RunSummary run = RunRecord(stationSettings("Linha 1")).Latest({}, 1).at(0);
    EXPECT_EQ(run.station, "Linha 2");
    EXPECT_EQ(run.verdict, "INTERROMPIDO");
}

// A role that may only read a record of an earlier version: the tables of
// runs cannot be made, the report has no runs, and a run is refused with
// the server's reason before its first step.
TEST_F(PostgresRuns, ARoleThatMayOnlyReadAnOlderRecordRefusesToKeepARun)
{
    ProductionRecord(stationSettings("Linha 1")).NextFreeNumber("05", 2026); // the serial numbers' tables
    // The role must exist before the GRANT, and the tables must be gone before it, so that it
    // covers only those left.
    for (const char* sql : {"DROP TABLE station_run_step", "DROP TABLE station_run", "DROP TABLE station_run_version",
                            "CREATE ROLE leitor LOGIN", "REVOKE CREATE ON SCHEMA public FROM PUBLIC",
                            "GRANT SELECT ON ALL TABLES IN SCHEMA public TO leitor"})
        db_->Query(sql);
    RecordSettings reader = stationSettings("Linha 1");
    // 13 is the length of "user=postgres", so only the user changes in the URL.
    reader.url.replace(reader.url.find("user=postgres"), 13, "user=leitor");
    {
        // Opening does not throw here; only Begin refuses.
        RunRecord record(reader);
        EXPECT_EQ(record.Report({}).runs, 0);
        EXPECT_TRUE(record.Latest({}, 0).empty());
        try {
            record.Begin({"U1", "Teste final", "hash", "Ana"});
            FAIL() << "a run was begun in tables that could not be made";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find("A execução não pode ser registrada."), std::string::npos)
                << e.what();
        }
    }
    EXPECT_FALSE(db_->HasTable("station_run"));
    // Takes back the role's grants, without which PostgreSQL refuses to drop it.
    db_->Query("DROP OWNED BY leitor");
    db_->Query("DROP ROLE leitor");
}

} // namespace
