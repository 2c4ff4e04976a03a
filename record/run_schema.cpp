#include "run_schema.h"

#include <optional>
#include <string>

#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
// Times by the record's clock: seconds, UTC text, and the local text of the
// station that ran it (the day a batch is filtered by). A run still under
// way has no end yet. failing_step is the failing command's name, by which
// the batch report counts failures; reason is what it counts them by.
void createVersion1(RecordDatabase& db)
{
    db.Query(std::string("CREATE TABLE station_run ("
                         "id ") + db.IdColumn() + ", "
             "unit TEXT NOT NULL, "
             "plan_name TEXT NOT NULL, "
             "plan_hash TEXT NOT NULL, "
             "operator_name TEXT NOT NULL, "
             "station TEXT NOT NULL, "
             "host TEXT NOT NULL, "
             "pid BIGINT NOT NULL, "
             "started_seconds BIGINT NOT NULL, "
             "started_time TEXT NOT NULL, "
             "started_local TEXT NOT NULL, "
             "ended_seconds BIGINT NOT NULL DEFAULT 0, "
             "ended_time TEXT NOT NULL DEFAULT '', "
             "ended_local TEXT NOT NULL DEFAULT '', "
             "verdict TEXT NOT NULL, "
             "failing_line INTEGER NOT NULL DEFAULT 0, "
             "failing_command TEXT NOT NULL DEFAULT '', "
             "failing_step TEXT NOT NULL DEFAULT '', "
             "expected TEXT NOT NULL DEFAULT '', "
             "came TEXT NOT NULL DEFAULT '', "
             "reason TEXT NOT NULL DEFAULT '', "
             "interruption TEXT NOT NULL DEFAULT '')");
    db.Query("CREATE INDEX station_run_started ON station_run (started_local)");
    db.Query("CREATE INDEX station_run_unit ON station_run (unit)");
    db.Query("CREATE INDEX station_run_verdict ON station_run (verdict, host)");
    // Output holds every line the step printed, each ended by a line feed.
    db.Query("CREATE TABLE station_run_step ("
             "run_id BIGINT NOT NULL REFERENCES station_run (id), "
             "step_index INTEGER NOT NULL, "
             "line INTEGER NOT NULL, "
             "command TEXT NOT NULL, "
             "passed INTEGER NOT NULL, "
             "exit_code INTEGER NOT NULL, "
             "expected TEXT NOT NULL DEFAULT '', "
             "output TEXT NOT NULL DEFAULT '', "
             "took_ms BIGINT NOT NULL, "
             "PRIMARY KEY (run_id, step_index))");
}

std::optional<int> versionOf(RecordDatabase& db)
{
    if (!db.HasTable(kRunVersionTable))
        return std::nullopt;
    const auto rows = db.Query(std::string("SELECT MAX(version) FROM ") + kRunVersionTable);
    const Value found = rows.empty() || rows[0].empty() ? Value{} : rows[0][0];
    return found ? std::optional<int>(std::stoi(*found)) : std::nullopt;
}

void checkNotNewer(RecordDatabase& db, const std::optional<int>& version)
{
    if (version && *version > kRunSchemaVersion)
        throw RecordError("Registro de produção " + db.Location() + ": as execuções da estação foram registradas "
                          "por uma versão mais nova do programa (esquema " + std::to_string(*version) +
                          "); atualize o programa.");
}
} // namespace

bool EnsureRunSchema(RecordDatabase& db)
{
    const std::optional<int> seen = versionOf(db);
    checkNotNewer(db, seen);
    if (seen == kRunSchemaVersion)
        return true;
    if (db.ReadOnly())
        return false;
    Transaction transaction(db);
    db.LockSchema();
    db.Query(std::string("CREATE TABLE IF NOT EXISTS ") + kRunVersionTable + " (version INTEGER NOT NULL)");
    const std::optional<int> found = versionOf(db); // another station may have done it meanwhile
    checkNotNewer(db, found);
    if (found == kRunSchemaVersion)
        return true;
    createVersion1(db);
    db.Query(std::string("INSERT INTO ") + kRunVersionTable + " (version) VALUES ($1)",
             {std::to_string(kRunSchemaVersion)});
    transaction.Commit();
    return true;
}

} // namespace vr52lq::record
