#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "record_database.h"
#include "run_record.h"

// The rows of the station_run tables, inside the record only.
namespace vr52lq::record {

// The verdict as stored, and back as shown ("em andamento" while under way).
inline constexpr const char* kRunUnderWay = "running";
const char* VerdictCode(Verdict verdict);
std::string VerdictShown(const std::string& code);

// A row selected with kRunColumns.
RunSummary RunFrom(const Row& row);

// "WHERE ..." for the runs `filter` lets through, its values appended to
// `params` (numbered after those already there).
std::string RunWhere(const BatchFilter& filter, std::vector<Value>& params);

// A step's lines as kept (each ended by a line feed) and back.
std::string JoinedOutput(const std::vector<std::string>& lines);
std::vector<std::string> SplitOutput(const std::string& kept);

// A moment by the record's clock: seconds since 1970, UTC text, and local
// text with this station's offset ("2026-12-31 14:05:09 -0300").
struct RecordMoment {
    int64_t seconds = 0;
    std::string utc, local;
};
RecordMoment RecordNow(RecordDatabase& db);

} // namespace vr52lq::record
