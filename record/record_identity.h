#pragma once
#include <optional>
#include <string>

// Each record carries a name of its own, made when it is started and never
// changed: a station knows by it whether the record it finds is the one it
// numbered against, wherever that record lies. Kept in a table of its own,
// beside the versioned schema, so that programs that do not know it read the
// record as before.
namespace vr52lq::record {

class RecordDatabase;

struct RecordIdentity {
    std::string name;    // 32 hexadecimal digits
    std::string created; // by the record's clock, "2026-12-16 01:35:53" UTC
};

inline constexpr const char* kIdentityTable = "record_identity";

// nullopt when the record has none yet (made by an earlier version).
std::optional<RecordIdentity> ReadRecordIdentity(RecordDatabase& db);

// The record's identity, made now when it has none. Throws RecordError.
RecordIdentity EnsureRecordIdentity(RecordDatabase& db);

} // namespace vr52lq::record
