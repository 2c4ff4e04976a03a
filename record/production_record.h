#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/serial_numbering.h"
#include "record_entry.h"
#include "record_settings.h"

// The production record of serial numbering: every "Gravar" of the window and
// of the command-line tool is kept, and no serial number is given to two tags.
//
// One "Gravar": Reserve() the number before anything is sent; when it comes
// back Reserved, write the tag, then Finish() with what the write reported.
// The database's unique key on the serial number (held by reservations and by
// successful writes) decides which station gets a contested number.
//
// A reservation left by a process that died before its write finished is
// taken over by the next Reserve() of that number when it was made by this
// same station and its process is gone, or when it is older than
// RecordSettings::staleAfter, whichever station made it. It stays in the
// record as "reserva abandonada".
namespace vr52lq::record {

class RecordDatabase;

struct SerialRequest {
    std::string week;   // as typed
    int year = 0;
    std::string number; // the running number as typed
    int32_t serial = 0;
};

struct Reservation {
    enum class Kind {
        Reserved,       // go ahead and write; `id` is the record to Finish
        AlreadyWritten, // the number was written before: `holder` says where and when
        Busy,           // another station is writing it now: `holder` is its reservation
    };
    Kind kind = Kind::Reserved;
    int64_t id = 0;
    bool repeat = false;                 // Reserved over an earlier success, as asked
    std::optional<RecordEntry> holder;   // the earlier success, or the reservation in the way or taken over
};

struct RecordFilter {
    std::string since;                   // "AAAA-MM-DD", local date; empty: from the start
    std::optional<int32_t> serial;
    std::optional<int64_t> limit;        // the latest N; none: all
};

class ProductionRecord {
public:
    // Opens the record the settings name (a PostgreSQL server when `url` is
    // set, else the SQLite file) and creates its schema on first use. Throws
    // RecordError.
    explicit ProductionRecord(RecordSettings settings);
    ~ProductionRecord();
    ProductionRecord(const ProductionRecord&) = delete;
    ProductionRecord& operator=(const ProductionRecord&) = delete;

    // `allowRepeat`: the technician chose to write a number that was written
    // before; the new record is marked as a repeat. A number another station
    // is writing right now is never handed out.
    Reservation Reserve(const SerialRequest& request, bool allowRepeat);

    // Keeps W, R and the outcome lines. A verified write, or one the tag
    // confirmed but whose read-back failed, keeps the number taken; any other
    // outcome frees it.
    void Finish(int64_t id, const SerialWriteReport& report);

    // Nothing was sent after all (the port did not open, say): frees the
    // number and keeps `reason` as the outcome.
    void Release(int64_t id, const std::string& reason);

    // The first successful write of `serial`, if any.
    std::optional<RecordEntry> EarlierSuccess(int32_t serial);

    // Oldest first.
    std::vector<RecordEntry> Latest(const RecordFilter& filter);

    // The running number after the highest one taken in this week and year,
    // stepped past numbers whose serial is taken ("001" when none is).
    std::string NextFreeNumber(std::string_view week, int year);

    const std::string& Station() const { return settings_.station; }
    std::string Location() const; // the file or the server, for messages

private:
    std::optional<RecordEntry> claimHolder(int32_t serial);
    int64_t insert(const SerialRequest& request, bool claim, bool repeat);
    std::optional<int64_t> takeOver(const RecordEntry& stale, const SerialRequest& request);
    bool mayTakeOver(const RecordEntry& reservation) const;

    RecordSettings settings_;
    std::unique_ptr<RecordDatabase> db_;
};

} // namespace vr52lq::record
