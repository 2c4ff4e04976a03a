#include "record_schema.h"

#include <optional>
#include <string>

#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
// claimed_serial holds the serial number while a reservation, a success or
// an outcome nobody knows owns it and is NULL otherwise: its unique key is
// what refuses a second station the same number.
void createVersion1(RecordDatabase& db)
{
    db.Query(std::string("CREATE TABLE production_record ("
                         "id ") + db.IdColumn() + ", "
             "utc_seconds BIGINT NOT NULL, "
             "utc_time TEXT NOT NULL, "
             "local_time TEXT NOT NULL, "
             "station TEXT NOT NULL, "
             "pid BIGINT NOT NULL, "
             "week TEXT NOT NULL, "
             "year INTEGER NOT NULL, "
             "number TEXT NOT NULL, "
             "running BIGINT NOT NULL, "
             "serial BIGINT NOT NULL, "
             "written TEXT NOT NULL DEFAULT '', "
             "read_back TEXT NOT NULL DEFAULT '', "
             "outcome TEXT NOT NULL DEFAULT '', "
             "state TEXT NOT NULL, "
             "is_repeat INTEGER NOT NULL DEFAULT 0, "
             "claimed_serial BIGINT UNIQUE)");
    db.Query("CREATE INDEX production_record_serial ON production_record (serial)");
    db.Query("CREATE INDEX production_record_local_time ON production_record (local_time)");
    db.Query("CREATE INDEX production_record_week ON production_record (week, year)");
}

// Columns only added, with defaults, so records of version 1 keep every row
// as it was; the machine of an old record is unknown (empty), so none of its
// reservations is ever resumed on its own.
void addVersion2(RecordDatabase& db)
{
    for (const char* column : {"host TEXT NOT NULL DEFAULT ''", "server_seconds BIGINT NOT NULL DEFAULT 0",
                               "server_time TEXT NOT NULL DEFAULT ''", "released_by TEXT NOT NULL DEFAULT ''",
                               "release_reason TEXT NOT NULL DEFAULT ''", "released_time TEXT NOT NULL DEFAULT ''",
                               "conflict INTEGER NOT NULL DEFAULT 0"})
        db.Query(std::string("ALTER TABLE production_record ADD COLUMN ") + column);
    db.Query("CREATE INDEX production_record_state ON production_record (state)");
}

// Who read the tag of a lost outcome back, and when by the database's
// clock; empty in every row settled no other way.
void addVersion3(RecordDatabase& db)
{
    for (const char* column : {"settled_by TEXT NOT NULL DEFAULT ''", "settled_time TEXT NOT NULL DEFAULT ''"})
        db.Query(std::string("ALTER TABLE production_record ADD COLUMN ") + column);
}

std::optional<int> versionOf(RecordDatabase& db)
{
    if (!db.HasTable(kVersionTable))
        return std::nullopt;
    const auto rows = db.Query(std::string("SELECT MAX(version) FROM ") + kVersionTable);
    const Value found = rows.empty() || rows[0].empty() ? Value{} : rows[0][0];
    return found ? std::optional<int>(std::stoi(*found)) : std::nullopt;
}

void checkNotNewer(RecordDatabase& db, const std::optional<int>& version)
{
    if (version && *version > kRecordSchemaVersion)
        throw RecordError("Registro de produção " + db.Location() + ": feito por uma versão mais nova do programa "
                          "(esquema " + std::to_string(*version) + "); atualize o programa.");
}
} // namespace

void EnsureRecordSchema(RecordDatabase& db, bool mayCreate)
{
    // Another program's table of versions says nothing of a record: only
    // both tables are one, as they are created together.
    if (db.HasTable(kVersionTable) && !db.HasTable("production_record"))
        throw RecordError("Registro de produção " + db.Location() + ": não é um registro de produção.");
    const std::optional<int> seen = versionOf(db);
    checkNotNewer(db, seen);
    if (seen == kRecordSchemaVersion)
        return;
    if (!seen && !mayCreate)
        throw RecordError("Registro de produção " + db.Location() + ": não é um registro de produção.");
    if (db.ReadOnly())
        throw RecordError("Registro de produção " + db.Location() + ": feito por uma versão anterior do programa e "
                          "sem permissão de escrita para atualizá-lo; abra-o uma vez com permissão de escrita.");
    Transaction transaction(db);
    db.LockSchema();
    db.Query(std::string("CREATE TABLE IF NOT EXISTS ") + kVersionTable + " (version INTEGER NOT NULL)");
    const std::optional<int> found = versionOf(db); // another station may have done it meanwhile
    checkNotNewer(db, found);
    if (found == kRecordSchemaVersion)
        return;
    if (!found)
        createVersion1(db);
    if (found.value_or(1) < 2)
        addVersion2(db);
    addVersion3(db);
    db.Query(std::string("INSERT INTO ") + kVersionTable + " (version) VALUES ($1)",
             {std::to_string(kRecordSchemaVersion)});
    transaction.Commit();
}

} // namespace vr52lq::record
