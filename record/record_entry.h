#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One "Gravar" as the production record keeps it. Texts are UTF-8.
namespace vr52lq::record {

enum class RecordState {
    Reserved,   // the number is held; nothing sent to the tag yet
    Writing,    // the number is held and the write to the tag has begun
    Written,    // written and read back as asked
    Unverified, // the tag confirmed the write but the read-back failed: the number stays taken
    Unknown,    // the tag may hold the number (no reply, or the outcome never reached the record): it stays taken
    Failed,     // nothing usable written; the number is free again
    Abandoned,  // a reservation whose process died before sending anything, resumed by the same station
    Released,   // a reservation a person released ("Liberar reserva"): the number is free again
};

// The code stored in the database, and the word shown to the technician.
const char* StateCode(RecordState state);
RecordState StateFromCode(std::string_view code);
const char* StateText(RecordState state);

// The tag may hold the number: the record keeps it taken.
bool HoldsNumber(RecordState state);
// A person may release it: nobody can know from the record that a tag holds it.
bool Releasable(RecordState state);

struct RecordEntry {
    int64_t id = 0;
    int64_t utcSeconds = 0;  // when "Gravar" reserved the number, by the station's clock
    std::string utcTime;     // "2026-12-16 01:35:53", the station's clock
    std::string localTime;   // "2026-12-15 22:35:53 -0300", the station's clock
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
    std::string host;        // the machine the process ran on (empty in records of older versions)
    std::string serverTime;  // when the record got the reservation, by the database's clock (UTC)
    std::string releasedBy;  // who released the reservation ("Liberar reserva"), empty when nobody did
    std::string releaseReason;
    std::string releasedTime; // by the database's clock (UTC)
    bool conflict = false;   // the write ended after its reservation had been released
    std::string settledBy;   // who read back the tag of a lost outcome ("settle-serial"), empty when nobody did
    std::string settledTime; // by the database's clock (UTC)
};

// Column titles and one record's fields in the same order, for lists and CSV.
std::vector<std::string> RecordFieldNames();
std::vector<std::string> RecordFields(const RecordEntry& entry);

// "Número de série 526001 já gravado em <local time> (<station>)." The window
// adds its question; the tool says how to go ahead. A number whose outcome is
// unknown is said as such.
std::string AlreadyWrittenText(const RecordEntry& earlier);
// The number is reserved by a write still running at another station, or by
// one that stopped without saying how it ended.
std::string BusyText(const RecordEntry& reservation);

} // namespace vr52lq::record
