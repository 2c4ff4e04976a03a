#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One "Gravar" as the production record keeps it. Texts are UTF-8.
namespace vr52lq::record {

enum class RecordState {
    Reserved,   // the number is held while its write runs
    Written,    // written and read back the same
    Unverified, // the tag confirmed the write but the read-back failed: the number stays taken
    Failed,     // nothing usable written; the number is free again
    Abandoned,  // a reservation whose process never finished it, taken over later
};

// The code stored in the database, and the word shown to the technician.
const char* StateCode(RecordState state);
RecordState StateFromCode(std::string_view code);
const char* StateText(RecordState state);

struct RecordEntry {
    int64_t id = 0;
    int64_t utcSeconds = 0;  // when "Gravar" reserved the number
    std::string utcTime;     // "2026-12-16 01:35:53"
    std::string localTime;   // "2026-12-15 22:35:53 -0300"
    std::string station;
    int64_t pid = 0;         // the process that reserved the number
    std::string week;        // as typed
    int year = 0;
    std::string number;      // the running number as typed
    int32_t serial = 0;
    std::string written;     // W
    std::string readBack;    // R
    std::string outcome;     // the lines "Gravar" logged, summary left out
    RecordState state = RecordState::Reserved;
    bool repeat = false;     // written again on purpose over an earlier success
};

// Column titles and one record's fields in the same order, for lists and CSV.
std::vector<std::string> RecordFieldNames();
std::vector<std::string> RecordFields(const RecordEntry& entry);

// "Número de série 526001 já gravado em <local time> (<station>)." The window
// adds its question; the tool says how to go ahead.
std::string AlreadyWrittenText(const RecordEntry& earlier);
// The number is reserved by a write still running at another station.
std::string BusyText(const RecordEntry& reservation);

} // namespace vr52lq::record
