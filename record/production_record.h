#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbering/serial_numbering.h"
#include "record_entry.h"
#include "record_settings.h"
#include "station_memory.h"

// The production record of serial numbering: every "Gravar" of the window and
// of the command-line tool is kept, and no serial number is given to two tags.
// A gap in the numbers is acceptable, a number in two tags is not: when the
// record cannot know whether a tag holds a number, the number stays taken and
// the record says so ("resultado desconhecido"); only a person gives it back
// ("Liberar reserva", ReleaseReservation()).
//
// One "Gravar": Reserve() the number before anything is sent; when it comes
// back Reserved, StartWrite(), write the tag, then Finish() with what the
// write reported (or Release() when nothing was sent after all). The
// database's unique key on the serial number (held by reservations, by
// successes and by outcomes nobody knows) decides which station gets a
// contested number. No clock decides anything.
//
// A reservation is never taken over by another station. The same station
// resumes its own reservation when the process that made it is gone from
// this machine and had sent nothing yet (it stays in the record as "reserva
// abandonada"); one whose write had begun becomes "resultado desconhecido".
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
        AlreadyWritten, // the number is taken (written, or its outcome unknown): `holder` says where and when
        Busy,           // another station is writing it now: `holder` is its reservation
    };
    Kind kind = Kind::Reserved;
    int64_t id = 0;
    bool repeat = false;                 // Reserved over a number taken before, as asked
    std::optional<RecordEntry> holder;   // what holds the number, or the reservation resumed
};

// What Finish() kept.
struct FinishedWrite {
    RecordState state = RecordState::Written;
    // The reservation had been released while its tag was written: the write
    // is kept as a conflict, and this says so, naming both stations.
    std::optional<std::string> conflict;
};

// "Liberar reserva": a person gives back a number the record keeps taken
// without knowing that a tag holds it.
struct ReleaseRequest {
    int32_t serial = 0;
    std::optional<int64_t> id; // that record only (the list's row); none: whichever holds `serial`
    std::string reason;
};

struct ReleaseResult {
    enum class Kind {
        Released,      // `entry` is the reservation as it was
        NothingHeld,   // no record holds the number (or the record `id` names no reservation)
        NotReleasable, // `entry` holds it because its tag was written
    };
    Kind kind = Kind::NothingHeld;
    std::optional<RecordEntry> entry;
};
// Why a release was refused, for the window and the tool.
std::string ReleaseRefusalText(const ReleaseRequest& request, const ReleaseResult& result);

// "Conferir no tag": a number whose outcome was lost ("resultado
// desconhecido"), settled by what its tag holds when read back.
struct SettleResult {
    enum class Kind {
        Written,    // the tag holds the number: "gravado", verified by the read-back
        Failed,     // the tag holds another number: "falhou", and the number is free again
        NoAnswer,   // no tag answered: nothing changed
        NotUnknown, // refused: no record keeps the number as unknown (`holder`: what holds it, if anything)
        OtherTag,   // the tag holds a number another record keeps (`holder`): not this write's tag; nothing changed
        Changed,    // settled or released elsewhere between the read and the change (`entry` as it is now)
    };
    Kind kind = Kind::NoAnswer;
    std::optional<RecordEntry> entry;  // the record of the lost outcome (as kept, when settled)
    std::optional<RecordEntry> holder;
};

struct RecordFilter {
    std::string since;                   // "AAAA-MM-DD", local date; empty: from the start
    std::optional<int32_t> serial;
    std::optional<int64_t> limit;        // the latest N; none: all
};

// How the record is opened. Known: a station that has numbered through a
// record (its memory, RecordSettings::stationFile) never starts one on its
// own; one that never numbered starts it on first use, as ever. New: a
// person starts a record on purpose ("record-init"): a missing one is
// created, and from now on the station numbers against the record found.
enum class RecordStart { Known, New };

class ProductionRecord {
public:
    // Opens the record the settings name (a PostgreSQL server when `url` is
    // set, else the SQLite file) and creates its schema on first use. Marks
    // the writes this machine left unfinished, whose processes are gone, as
    // "resultado desconhecido". Throws RecordError; UnknownRecord when the
    // record is missing and this station numbered through one before.
    explicit ProductionRecord(RecordSettings settings, RecordStart start = RecordStart::Known);
    ~ProductionRecord();
    ProductionRecord(const ProductionRecord&) = delete;
    ProductionRecord& operator=(const ProductionRecord&) = delete;

    // `allowRepeat`: the technician chose to write a number taken before; the
    // new record is marked as a repeat. A number another station is writing
    // right now is never handed out. Throws RecordError, also when the record
    // may only be read; UnknownRecord when it is not the record this station
    // numbers against.
    Reservation Reserve(const SerialRequest& request, bool allowRepeat);

    // Right before anything is sent: from here on the number stays taken
    // whatever becomes of this process. Throws RecordError when the
    // reservation was released meanwhile (nothing may be sent then).
    void StartWrite(int64_t id);

    // Keeps W, R and the outcome lines. A verified write, one the tag
    // confirmed whose read-back failed, and one whose reply never came keep
    // the number taken; a refusal or a tag that holds another number frees
    // it. Changes only a reservation still being written; one released
    // meanwhile is kept as a conflict. Tries a few times, connecting again,
    // before it throws RecordError (the number then stays taken).
    FinishedWrite Finish(int64_t id, const SerialWriteReport& report);

    // Nothing was sent after all (the port did not open, say): frees the
    // number and keeps `reason` as the outcome.
    void Release(int64_t id, const std::string& reason);

    // Kept with who released it (this station and its user), when (the
    // database's clock) and why. Throws RecordError, also for an empty reason.
    ReleaseResult ReleaseReservation(const ReleaseRequest& request);

    // The record whose outcome is unknown for `serial` (that record only,
    // with `id`; else the latest): its `entry`, with kind NoAnswer as
    // nothing is settled yet; or the refusal (NotUnknown). Throws
    // RecordError, also when the record may only be read. Nothing is sent.
    SettleResult SettleTarget(int32_t serial, std::optional<int64_t> id = std::nullopt);

    // Keeps what the tag of `unknown` (from SettleTarget) read back: its
    // number, and it is "gravado", with who settled it (this station and its
    // user) and when (the database's clock); another number, and it is
    // "falhou" and free; no answer, and nothing changes. Changes only a
    // record still unknown, in one transaction. Throws RecordError.
    SettleResult Settle(const RecordEntry& unknown, const SerialReadReport& read);

    // The first successful write of `serial`, if any.
    std::optional<RecordEntry> EarlierSuccess(int32_t serial);

    // Oldest first.
    std::vector<RecordEntry> Latest(const RecordFilter& filter);
    // The same, each entry handed to `each` as it is read, in memory that
    // does not grow with the record; false from `each` stops the listing.
    using EntrySink = std::function<bool(const RecordEntry& entry)>;
    void EachEntry(const RecordFilter& filter, const EntrySink& each);

    // The running number after the highest one taken in this week and year,
    // stepped past numbers whose serial is taken ("001" when none is).
    std::string NextFreeNumber(std::string_view week, int year);

    const std::string& Station() const { return settings_.station; }
    // The record's own name and when it was started (by its clock, UTC);
    // empty for a record of an earlier version opened read-only.
    const std::string& Identity() const { return identity_; }
    const std::string& Created() const { return created_; }
    bool Started() const { return started_; } // this opening made the record
    // What the station remembered of its record when it was opened.
    const std::optional<StationMemory>& Remembered() const { return remembered_; }
    std::string Location() const; // the file or the server, for messages
    bool ReadOnly() const;        // this station may only read the record

private:
    std::optional<RecordEntry> claimHolder(int32_t serial);
    std::optional<RecordEntry> entryById(int64_t id);
    int64_t insert(const SerialRequest& request, bool claim, bool repeat);
    std::optional<int64_t> takeOver(const RecordEntry& stale, const SerialRequest& request);
    bool leftHere(const RecordEntry& reservation) const;
    bool leftOver(const RecordEntry& reservation) const;
    void markUnknown(RecordEntry& writing, const std::string& why);
    void settleLeftovers();
    FinishedWrite finishOnce(int64_t id, const SerialWriteReport& report);
    FinishedWrite keepConflict(const RecordEntry& released, const SerialWriteReport& report);
    void refuseIfReadOnly() const;
    void refuseIfUnknown();
    void rememberNumber() noexcept;
    void adopt();

    RecordSettings settings_;
    std::string host_;
    std::optional<StationMemory> memory_;
    std::optional<StationMemory> remembered_;
    bool started_ = false;
    std::unique_ptr<RecordDatabase> db_;
    std::string identity_;
    std::string created_;
};

} // namespace vr52lq::record
