#include "production_record.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <limits>

#include "host/record_platform.h"
#include "record_database.h"
#include "record_error.h"
#include "record_file.h"
#include "record_identity.h"
#include "record_opening.h"
#include "record_rows.h"
#include "record_schema.h"
#include "record_texts.h"
#include "station_clock.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "writes_under_way.h"

namespace vr52lq::record {
namespace {
// A number freed and taken again by turns cannot keep Reserve() looping.
constexpr int kReserveAttempts = 8;
// "Próximo livre" gives up past this many taken numbers in a row.
constexpr int kNextFreeSteps = 100000;
// The opening's tidying of writes left unfinished waits no longer than this
// for a lock: it can wait for the next opening, and the command after it
// must not wait the whole limit a second time.
constexpr std::chrono::milliseconds kTidyingLockWait{500};

// The running number as a whole number; text that is not one counts as 0.
int64_t runningNumber(std::string_view number)
{
    try {
        return StrToInt(number);
    } catch (const ConversionError&) {
        return 0;
    }
}

std::optional<StationMemory> memoryOf(const RecordSettings& settings)
{
    return settings.stationFile.empty() ? std::nullopt : ReadStationMemory(settings.stationFile);
}

// Why nothing is sent, and the one way on that a person takes on purpose.
UnknownRecord unknownRecord(const std::string& found, const StationMemory& memory)
{
    return UnknownRecord("Registro de produção " + found + " Esta estação numera " + MemoryText(memory) +
                             ". Nada foi enviado ao leitor: num registro novo os números já gravados em tags "
                             "seriam dados de novo.",
                         "Aponte VR52LQ_RECORD_PATH ou VR52LQ_RECORD_URL de volta para aquele registro; para "
                         "começar um registro novo de propósito, use vr52lq-cli record-init.");
}

// `started`: there was no record, and one is made now.
std::unique_ptr<RecordDatabase> openDatabase(const RecordSettings& settings, bool mayStart,
                                             const std::optional<StationMemory>& memory, bool& started)
{
    if (settings.url.empty()) {
        started = !RecordFileExists(settings.path);
        if (started && !mayStart)
            throw unknownRecord(settings.path + ": o arquivo não existe.", *memory);
        return OpenRecordDatabase(settings);
    }
    auto db = OpenRecordDatabase(settings);
    started = !db->HasTable("production_record");
    if (started && !mayStart)
        throw unknownRecord(db->Location() + ": o banco de dados não tem registro.", *memory);
    return db;
}
} // namespace

ProductionRecord::ProductionRecord(RecordSettings settings, RecordStart start)
    : settings_(std::move(settings)), host_(platform::MachineName()), memory_(memoryOf(settings_)),
      remembered_(memory_),
      db_(openDatabase(settings_, start == RecordStart::New || !memory_, memory_, started_))
{
    // A file only ever holds a record made through OpenRecordFile; a server's
    // database gets its tables on first use.
    EnsureRecordSchema(*db_, !settings_.url.empty());
    std::optional<RecordIdentity> identity = ReadRecordIdentity(*db_);
    if (!identity && !ReadOnly()) {
        try {
            identity = EnsureRecordIdentity(*db_); // a record of an earlier version gets its name now
        } catch (const RecordError&) {
            // A server's role that may only read: the record is read as ever.
        }
    }
    if (identity) {
        identity_ = identity->name;
        created_ = identity->created;
    }
    if (start == RecordStart::New)
        adopt();
    settleLeftovers();
}

ProductionRecord::~ProductionRecord() = default;

std::string ProductionRecord::Location() const { return db_->Location(); }

bool ProductionRecord::ReadOnly() const { return db_->ReadOnly(); }

void ProductionRecord::refuseIfReadOnly() const
{
    if (ReadOnly())
        throw RecordError("Registro de produção " + Location() +
                          ": só pode ser lido nesta estação (sem permissão de escrita); a gravação não pode ser "
                          "registrada.");
}

// The station numbers through this record from now on.
void ProductionRecord::adopt()
{
    refuseIfReadOnly();
    if (memory_ && !memory_->identity.empty() && memory_->identity == identity_)
        return; // already its record: its count goes on
    const std::time_t now = std::time(nullptr);
    memory_ = StationMemory{identity_, Location(), StationTime(now, false), 0};
    if (!settings_.stationFile.empty())
        WriteStationMemory(settings_.stationFile, *memory_);
}

// A record this station never numbered through, while it numbered through
// another, is refused; the first number of a station that never numbered
// ties it to this record before anything is sent.
void ProductionRecord::refuseIfUnknown()
{
    if (settings_.stationFile.empty())
        return;
    if (identity_.empty())
        throw RecordError("Registro de produção " + Location() +
                          ": o registro não pôde receber a sua identidade; nada foi enviado ao leitor.");
    if (!memory_) {
        adopt();
        return;
    }
    if (memory_->identity.empty() || memory_->identity != identity_)
        throw unknownRecord(Location() + ": não é o registro pelo qual esta estação numera (este é o registro " +
                                identity_ + ", começado em " + created_ + " UTC).",
                            *memory_);
}

// Only the count of numbers is kept here: a count lost to a full disk takes
// nothing from the record.
void ProductionRecord::rememberNumber() noexcept
{
    if (!memory_ || settings_.stationFile.empty())
        return;
    try {
        if (auto fresh = ReadStationMemory(settings_.stationFile); fresh && fresh->identity == memory_->identity)
            memory_ = fresh; // another program of this station numbered meanwhile
        ++memory_->numbers;
        WriteStationMemory(settings_.stationFile, *memory_);
    } catch (const std::exception&) {
    }
}

Reservation ProductionRecord::Reserve(const SerialRequest& request, bool allowRepeat)
{
    if (!IsProductionWeek(request.week))
        throw RecordError("Registro de produção: " + WeekRefusal());
    refuseIfReadOnly();
    refuseIfUnknown();
    for (int attempt = 0; attempt < kReserveAttempts; ++attempt) {
        try {
            return {Reservation::Kind::Reserved, insert(request, true, false), false, std::nullopt};
        } catch (const UniqueViolation&) {
        }
        auto holder = claimHolder(request.serial);
        if (!holder)
            continue; // freed in the meantime
        if (holder->state == RecordState::Reserved && leftHere(*holder)) {
            if (const auto id = takeOver(*holder, request))
                return {Reservation::Kind::Reserved, *id, false, holder};
            continue;
        }
        if (holder->state == RecordState::Writing && leftHere(*holder))
            markUnknown(*holder, "A gravação não terminou: o programa parou antes de registrar o resultado.");
        if (holder->state == RecordState::Reserved || holder->state == RecordState::Writing)
            return {Reservation::Kind::Busy, 0, false, holder};
        if (!allowRepeat)
            return {Reservation::Kind::AlreadyWritten, 0, false, holder};
        return {Reservation::Kind::Reserved, insert(request, false, true), true, holder};
    }
    throw RecordError("Registro de produção " + Location() + ": o número de série " +
                      std::to_string(request.serial) + " não pôde ser reservado; tente de novo.");
}

// Only this machine can tell that the process is gone, and only a process of
// this station is resumed by it.
bool ProductionRecord::leftHere(const RecordEntry& reservation) const
{
    if (reservation.host.empty() || reservation.host != host_ || reservation.station != settings_.station)
        return false;
    return leftOver(reservation);
}

// The process is gone, or it is this one and is no longer writing it.
bool ProductionRecord::leftOver(const RecordEntry& reservation) const
{
    if (reservation.pid == platform::CurrentProcessId())
        return !WriteUnderWay(Location(), reservation.id);
    return platform::ProcessGone(reservation.pid);
}

void ProductionRecord::markUnknown(RecordEntry& writing, const std::string& why)
{
    Transaction transaction(*db_);
    const auto marked = db_->Query(
        "UPDATE production_record SET state = $2, outcome = $3 WHERE id = $1 AND state = $4 RETURNING id",
        {std::to_string(writing.id), StateCode(RecordState::Unknown), why, StateCode(RecordState::Writing)});
    transaction.Commit();
    if (!marked.empty()) {
        writing.state = RecordState::Unknown;
        writing.outcome = why;
    }
}

// Writes of this machine whose processes are gone, or that this process gave
// up on, will never be finished: they are said to be unknown as soon as a
// station here opens the record, for the list and the log to show. A record
// that cannot be written keeps them as they are; the next station that may
// write does it.
void ProductionRecord::settleLeftovers()
{
    if (ReadOnly() || host_.empty())
        return;
    db_->SetLockWait(kTidyingLockWait);
    try {
        const auto rows = db_->Query(SelectRecords("WHERE state = $1 AND host = $2"),
                                     {StateCode(RecordState::Writing), host_});
        for (const auto& row : rows) {
            RecordEntry writing = EntryFrom(row);
            if (leftOver(writing))
                markUnknown(writing, "A gravação não terminou: o programa parou antes de registrar o resultado.");
        }
    } catch (const ServerSilent&) {
        throw; // the connection is gone: nothing more can be asked of it
    } catch (const RecordError&) {
        // Opening still reads the record; these wait for the next opening.
    }
    db_->SetLockWait(std::nullopt);
}

int64_t ProductionRecord::insert(const SerialRequest& request, bool claim, bool repeat)
{
    const std::time_t now = std::time(nullptr);
    const std::string serial = std::to_string(request.serial);
    Transaction transaction(*db_);
    const auto rows = db_->Query(
        std::string("INSERT INTO production_record (utc_seconds, utc_time, local_time, station, pid, week, year, "
                    "number, running, serial, state, is_repeat, claimed_serial, host, server_seconds, server_time) "
                    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, ") +
            db_->NowSeconds() + ", " + db_->NowText() + ") RETURNING id",
        {std::to_string(now), StationTime(now, true), StationTime(now, false), settings_.station,
         std::to_string(platform::CurrentProcessId()), request.week, std::to_string(request.year), request.number,
         std::to_string(runningNumber(request.number)), serial, StateCode(RecordState::Reserved),
         repeat ? "1" : "0", claim ? Value{serial} : Value{}, host_});
    transaction.Commit();
    return ToInt(rows.at(0).at(0));
}

std::optional<int64_t> ProductionRecord::takeOver(const RecordEntry& stale, const SerialRequest& request)
{
    {
        Transaction transaction(*db_);
        const auto released = db_->Query(
            "UPDATE production_record SET state = $2, claimed_serial = NULL WHERE id = $1 AND state = $3 "
            "RETURNING id",
            {std::to_string(stale.id), StateCode(RecordState::Abandoned), StateCode(RecordState::Reserved)});
        if (released.empty())
            return std::nullopt; // someone else took it over first
        transaction.Commit();
    }
    try {
        return insert(request, true, false);
    } catch (const UniqueViolation&) {
        return std::nullopt; // another station claimed it right after the release
    }
}

void ProductionRecord::StartWrite(int64_t id)
{
    Transaction transaction(*db_);
    const auto started = db_->Query(
        "UPDATE production_record SET state = $2 WHERE id = $1 AND state = $3 RETURNING id",
        {std::to_string(id), StateCode(RecordState::Writing), StateCode(RecordState::Reserved)});
    if (started.empty())
        throw RecordError("Registro de produção " + Location() +
                          ": a reserva deste número foi liberada antes da gravação.");
    transaction.Commit();
    WriteBegan(Location(), id);
    rememberNumber();
}

std::optional<RecordEntry> ProductionRecord::claimHolder(int32_t serial)
{
    return FirstEntry(db_->Query(SelectRecords("WHERE claimed_serial = $1"), {std::to_string(serial)}));
}

std::optional<RecordEntry> ProductionRecord::entryById(int64_t id)
{
    return FirstEntry(db_->Query(SelectRecords("WHERE id = $1"), {std::to_string(id)}));
}

std::optional<RecordEntry> ProductionRecord::EarlierSuccess(int32_t serial)
{
    return FirstEntry(db_->Query(SelectRecords("WHERE serial = $1 AND state IN ($2, $3) ORDER BY id LIMIT 1"),
                                 {std::to_string(serial), StateCode(RecordState::Written),
                                  StateCode(RecordState::Unverified)}));
}

std::vector<RecordEntry> ProductionRecord::Latest(const RecordFilter& filter)
{
    std::vector<RecordEntry> entries;
    EachEntry(filter, [&entries](const RecordEntry& entry) {
        entries.push_back(entry);
        return true;
    });
    return entries;
}

void ProductionRecord::EachEntry(const RecordFilter& filter, const EntrySink& each)
{
    std::string where = "WHERE 1 = 1";
    std::vector<Value> params;
    if (!filter.since.empty()) {
        params.emplace_back(filter.since);
        where += " AND local_time >= $" + std::to_string(params.size());
    }
    if (filter.serial) {
        params.emplace_back(std::to_string(*filter.serial));
        where += " AND serial = $" + std::to_string(params.size());
    }
    std::string sql = SelectRecords(where + " ORDER BY id");
    if (filter.limit) {
        // Only the latest N are sorted back into order, never the whole record.
        params.emplace_back(std::to_string(*filter.limit));
        sql = "SELECT * FROM (" +
              SelectRecords(where + " ORDER BY id DESC LIMIT CAST($" + std::to_string(params.size()) +
                            " AS BIGINT)") +
              ") AS latest ORDER BY id";
    }
    db_->QueryEach(sql, params, [&each](const Row& row) { return each(EntryFrom(row)); });
}

std::string ProductionRecord::NextFreeNumber(std::string_view week, int year)
{
    if (!IsProductionWeek(week))
        throw RecordError("Registro de produção: " + WeekRefusal());
    const auto rows = db_->Query(
        "SELECT MAX(running) FROM production_record WHERE week = $1 AND year = $2 AND claimed_serial IS NOT NULL",
        {std::string(week), std::to_string(year)});
    std::string number = rows.empty() || !rows[0][0] ? "000" : std::to_string(ToInt(rows[0][0]));
    for (int step = 0; step < kNextFreeSteps; ++step) {
        number = NextRunningNumber(number);
        const int32_t serial = StrToInt(SerialNumberText(week, year, number));
        if (!claimHolder(serial))
            return number;
    }
    throw RecordError("Registro de produção " + Location() + ": nenhum número livre nesta semana.");
}

} // namespace vr52lq::record
