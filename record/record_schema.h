#pragma once

namespace vr52lq::record {

class RecordDatabase;

// The schema version this program writes.
inline constexpr int kRecordSchemaVersion = 1;

// Creates the tables on first use and checks the version of a record made
// before. Throws RecordError for a record of a newer program.
void EnsureRecordSchema(RecordDatabase& db);

// Every column of a record, in RecordEntry's order, for SELECT.
inline constexpr const char* kRecordColumns =
    "id, utc_seconds, utc_time, local_time, station, pid, week, year, number, serial, written, read_back, "
    "outcome, state, is_repeat";

} // namespace vr52lq::record
