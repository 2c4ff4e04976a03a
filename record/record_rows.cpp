/*
 * Turns text rows into RecordEntry values and builds the SQL shared by the record's operations.
 * SelectRecords fixes the column order that EntryFrom then reads by position, so the two must
 * change together.
 */
#include "record_rows.h"

#include "record_schema.h"

namespace vr52lq::record {
namespace {
std::string toText(const Value& value) { return value.value_or(""); }
} // namespace

// NULL reads as 0, while text that is not a number makes std::stoll throw.
int64_t ToInt(const Value& value) { return value ? std::stoll(*value) : 0; }

RecordEntry EntryFrom(const Row& row)
{
    RecordEntry entry;
    entry.id = ToInt(row.at(0));
    entry.utcSeconds = ToInt(row[1]);
    entry.utcTime = toText(row[2]);
    entry.localTime = toText(row[3]);
    entry.station = toText(row[4]);
    entry.pid = ToInt(row[5]);
    entry.week = toText(row[6]);
    entry.year = static_cast<int>(ToInt(row[7]));
    entry.number = toText(row[8]);
    entry.serial = static_cast<int32_t>(ToInt(row[9]));
    entry.written = toText(row[10]);
    entry.readBack = toText(row[11]);
    entry.outcome = toText(row[12]);
    entry.state = StateFromCode(toText(row[13]));
    entry.repeat = ToInt(row[14]) != 0;
    entry.host = toText(row[15]);
    entry.serverTime = toText(row[16]);
    entry.releasedBy = toText(row[17]);
    entry.releaseReason = toText(row[18]);
    entry.releasedTime = toText(row[19]);
    entry.conflict = ToInt(row[20]) != 0;
    entry.settledBy = toText(row[21]);
    entry.settledTime = toText(row.at(22));
    return entry;
}

std::optional<RecordEntry> FirstEntry(const std::vector<Row>& rows)
{
    if (rows.empty())
        return std::nullopt;
    return EntryFrom(rows[0]);
}

std::string SelectRecords(const std::string& rest)
{
    return std::string("SELECT ") + kRecordColumns + " FROM production_record " + rest;
}

std::string HoldingStates()
{
    std::string states;
    // Reserved and Writing are left out, so PassClaimOn never hands a number to a row in either
    // state.
    for (RecordState state : {RecordState::Written, RecordState::Unverified, RecordState::Unknown})
        states += (states.empty() ? "'" : ", '") + std::string(StateCode(state)) + "'";
    return states;
}

void PassClaimOn(RecordDatabase& db, int32_t serial)
{
    // The oldest candidate wins: if unclaimed rows 3 and 7 both hold serial 120, row 3 takes it.
    // With no candidate MIN gives NULL and no row matches. A claim made at the same moment
    // elsewhere can still hit the unique key, which keepConflict catches as UniqueViolation.
    db.Query("UPDATE production_record SET claimed_serial = $1 WHERE id = ("
             "SELECT MIN(id) FROM production_record WHERE serial = $1 AND claimed_serial IS NULL AND state IN (" +
                 HoldingStates() + ")) AND NOT EXISTS (SELECT 1 FROM production_record WHERE claimed_serial = $1)",
             {std::to_string(serial)});
}

} // namespace vr52lq::record
