#include "record_schema.h"

#include <string>

#include "record_database.h"
#include "record_error.h"

namespace vr52lq::record {
namespace {
// claimed_serial holds the serial number while a reservation or a success
// owns it and is NULL otherwise: its unique key is what refuses a second
// station the same number.
void createTables(RecordDatabase& db)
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
} // namespace

void EnsureRecordSchema(RecordDatabase& db)
{
    Transaction transaction(db);
    db.LockSchema();
    db.Query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const auto rows = db.Query("SELECT MAX(version) FROM schema_version");
    const Value found = rows.empty() || rows[0].empty() ? Value{} : rows[0][0];
    if (!found) {
        createTables(db);
        db.Query("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(kRecordSchemaVersion)});
    } else if (std::stoi(*found) > kRecordSchemaVersion) {
        throw RecordError("Registro de produção " + db.Location() + ": feito por uma versão mais nova do programa "
                          "(esquema " + *found + "); atualize o programa.");
    }
    transaction.Commit();
}

} // namespace vr52lq::record
