#pragma once

namespace vr52lq::record {

class RecordDatabase;

// The tables of station runs, versioned apart from the serial numbers'
// (schema_version), so that a record of any version of theirs gets them
// without a row of its own changing, and a program that knows nothing of
// runs still opens it. 1: the runs and their steps.
inline constexpr int kRunSchemaVersion = 1;
inline constexpr const char* kRunVersionTable = "station_run_version";

// Creates the tables of runs in a record that has none yet. False when
// they are missing and the record may only be read (the runs are then
// none, until a station that may write opens it). Throws RecordError for
// tables of runs made by a newer program, and when they cannot be created.
bool EnsureRunSchema(RecordDatabase& db);

// Every column of a run, in RunSummary's order, for SELECT.
inline constexpr const char* kRunColumns =
    "id, unit, plan_name, plan_hash, operator_name, station, host, started_local, ended_local, verdict, "
    "failing_line, failing_command, expected, came, interruption";

} // namespace vr52lq::record
