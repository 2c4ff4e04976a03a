#pragma once

namespace vr52lq::record {

class RecordDatabase;

// The schema version this program writes. 1: the first; 2: the machine, the
// database's clock, releases by a person and conflicts; 3: lost outcomes
// settled by reading the tag back.
inline constexpr int kRecordSchemaVersion = 3;
inline constexpr const char* kVersionTable = "schema_version";

// Brings a record up to this program's schema: creates the tables when
// `mayCreate` and there are none, and moves a record of an older version
// forward, every row kept. A record already up to date is only read, so a
// station that may not write can still read it. Throws RecordError for a
// record of a newer program, for a database that holds no record when it may
// not create one, and for an older record that cannot be written.
void EnsureRecordSchema(RecordDatabase& db, bool mayCreate);

// Every column of a record, in RecordEntry's order, for SELECT.
inline constexpr const char* kRecordColumns =
    "id, utc_seconds, utc_time, local_time, station, pid, week, year, number, serial, written, read_back, "
    "outcome, state, is_repeat, host, server_time, released_by, release_reason, released_time, conflict, "
    "settled_by, settled_time";

} // namespace vr52lq::record
