#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record_database.h"
#include "record_entry.h"

// The rows of the production_record table as RecordEntry, and the one rule
// every path that frees a number follows. Inside the record only.
namespace vr52lq::record {

int64_t ToInt(const Value& value);

// A row selected with kRecordColumns.
RecordEntry EntryFrom(const Row& row);
std::optional<RecordEntry> FirstEntry(const std::vector<Row>& rows);

// "SELECT <every column> FROM production_record " followed by `rest`.
std::string SelectRecords(const std::string& rest);

// The states a tag may hold the number in, for SQL: "'written', ...".
std::string HoldingStates();

// Inside a transaction, right after a record let go of `serial`: another
// record of it whose tag may hold the number (a repeat, a conflict) takes
// the number over, so that it is never free while a tag may hold it.
void PassClaimOn(RecordDatabase& db, int32_t serial);

} // namespace vr52lq::record
