#include "production_record.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "record_database.h"
#include "record_error.h"
#include "record_platform.h"
#include "record_schema.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"

namespace vr52lq::record {
namespace {
// A number freed and taken again by turns cannot keep Reserve() looping.
constexpr int kReserveAttempts = 8;
// "Próximo livre" gives up past this many taken numbers in a row.
constexpr int kNextFreeSteps = 100000;

// Minutes local time is ahead of universal time, from the two splits of one
// moment; counted here because not every C library's "%z" gives the offset.
int utcOffsetMinutes(const std::tm& local, const std::tm& utc)
{
    int days = local.tm_yday - utc.tm_yday;
    if (local.tm_year != utc.tm_year)
        days = local.tm_year > utc.tm_year ? 1 : -1;
    return days * 24 * 60 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
}

// "2024-03-01 13:05:09" in universal time; local time adds its offset, " -0300".
std::string formatTime(std::time_t when, bool utc)
{
    const std::tm universal = platform::UtcParts(when);
    const std::tm parts = utc ? universal : platform::LocalParts(when);
    char text[48] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    if (utc)
        return std::string(text, length);
    const int offset = utcOffsetMinutes(parts, universal);
    std::snprintf(text + length, sizeof text - length, " %c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                  std::abs(offset) % 60);
    return text;
}

int64_t toInt(const Value& value) { return value ? std::stoll(*value) : 0; }
std::string toText(const Value& value) { return value.value_or(""); }

RecordEntry entryFrom(const Row& row)
{
    RecordEntry entry;
    entry.id = toInt(row[0]);
    entry.utcSeconds = toInt(row[1]);
    entry.utcTime = toText(row[2]);
    entry.localTime = toText(row[3]);
    entry.station = toText(row[4]);
    entry.pid = toInt(row[5]);
    entry.week = toText(row[6]);
    entry.year = static_cast<int>(toInt(row[7]));
    entry.number = toText(row[8]);
    entry.serial = static_cast<int32_t>(toInt(row[9]));
    entry.written = toText(row[10]);
    entry.readBack = toText(row[11]);
    entry.outcome = toText(row[12]);
    entry.state = StateFromCode(toText(row[13]));
    entry.repeat = toInt(row[14]) != 0;
    return entry;
}

std::optional<RecordEntry> firstEntry(const std::vector<Row>& rows)
{
    if (rows.empty())
        return std::nullopt;
    return entryFrom(rows[0]);
}

// The running number as a whole number; text that is not one counts as 0.
int64_t runningNumber(std::string_view number)
{
    try {
        return StrToInt(number);
    } catch (const ConversionError&) {
        return 0;
    }
}

RecordState stateAfter(SerialWriteOutcome outcome)
{
    switch (outcome) {
    case SerialWriteOutcome::Verified:
        return RecordState::Written;
    case SerialWriteOutcome::ReadBackFailed:
    case SerialWriteOutcome::ReadBackRefused:
        return RecordState::Unverified;
    default:
        return RecordState::Failed;
    }
}

// The lines "Gravar" logged, without the summary line.
std::string outcomeText(const SerialWriteReport& report)
{
    const bool summarised = report.outcome != SerialWriteOutcome::WriteFailed;
    const std::size_t count = report.lines.size() - (summarised && !report.lines.empty() ? 1 : 0);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i > 0 ? " " : "") + report.lines[i];
    return text;
}

std::unique_ptr<RecordDatabase> openDatabase(const RecordSettings& settings)
{
    if (settings.url.empty())
        return OpenSqliteDatabase(settings.path);
    return OpenPostgresDatabase(settings.url, settings.connectTimeout);
}
} // namespace

ProductionRecord::ProductionRecord(RecordSettings settings)
    : settings_(std::move(settings)), db_(openDatabase(settings_))
{
    EnsureRecordSchema(*db_);
}

ProductionRecord::~ProductionRecord() = default;

std::string ProductionRecord::Location() const { return db_->Location(); }

Reservation ProductionRecord::Reserve(const SerialRequest& request, bool allowRepeat)
{
    for (int attempt = 0; attempt < kReserveAttempts; ++attempt) {
        try {
            return {Reservation::Kind::Reserved, insert(request, true, false), false, std::nullopt};
        } catch (const UniqueViolation&) {
        }
        const auto holder = claimHolder(request.serial);
        if (!holder)
            continue; // freed in the meantime
        if (holder->state != RecordState::Reserved) {
            if (!allowRepeat)
                return {Reservation::Kind::AlreadyWritten, 0, false, holder};
            return {Reservation::Kind::Reserved, insert(request, false, true), true, holder};
        }
        if (!mayTakeOver(*holder))
            return {Reservation::Kind::Busy, 0, false, holder};
        if (const auto id = takeOver(*holder, request))
            return {Reservation::Kind::Reserved, *id, false, holder};
    }
    throw RecordError("Registro de produção " + Location() + ": o número de série " +
                      std::to_string(request.serial) + " não pôde ser reservado; tente de novo.");
}

bool ProductionRecord::mayTakeOver(const RecordEntry& reservation) const
{
    const auto age = std::time(nullptr) - reservation.utcSeconds;
    if (age >= settings_.staleAfter.count())
        return true;
    const bool ours = reservation.station == settings_.station;
    return ours && (reservation.pid == platform::CurrentProcessId() || platform::ProcessGone(reservation.pid));
}

int64_t ProductionRecord::insert(const SerialRequest& request, bool claim, bool repeat)
{
    const std::time_t now = std::time(nullptr);
    const std::string serial = std::to_string(request.serial);
    Transaction transaction(*db_);
    const auto rows = db_->Query(
        "INSERT INTO production_record (utc_seconds, utc_time, local_time, station, pid, week, year, number, "
        "running, serial, state, is_repeat, claimed_serial) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) RETURNING id",
        {std::to_string(now), formatTime(now, true), formatTime(now, false), settings_.station,
         std::to_string(platform::CurrentProcessId()), request.week, std::to_string(request.year), request.number,
         std::to_string(runningNumber(request.number)), serial, StateCode(RecordState::Reserved),
         repeat ? "1" : "0", claim ? Value{serial} : Value{}});
    transaction.Commit();
    return toInt(rows.at(0).at(0));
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

std::optional<RecordEntry> ProductionRecord::claimHolder(int32_t serial)
{
    return firstEntry(db_->Query(std::string("SELECT ") + kRecordColumns +
                                     " FROM production_record WHERE claimed_serial = $1",
                                 {std::to_string(serial)}));
}

void ProductionRecord::Finish(int64_t id, const SerialWriteReport& report)
{
    const RecordState state = stateAfter(report.outcome);
    const bool keepsNumber = state != RecordState::Failed;
    Transaction transaction(*db_);
    const auto updated = db_->Query(
        std::string("UPDATE production_record SET state = $2, written = $3, read_back = $4, outcome = $5") +
            (keepsNumber ? "" : ", claimed_serial = NULL") + " WHERE id = $1 RETURNING id",
        {std::to_string(id), StateCode(state), report.written, report.readBack, outcomeText(report)});
    if (updated.empty())
        throw RecordError("Registro de produção " + Location() + ": o registro " + std::to_string(id) +
                          " desta gravação não existe mais.");
    transaction.Commit();
}

void ProductionRecord::Release(int64_t id, const std::string& reason)
{
    SerialWriteReport nothingSent;
    nothingSent.outcome = SerialWriteOutcome::WriteFailed;
    nothingSent.lines = {reason};
    Finish(id, nothingSent);
}

std::optional<RecordEntry> ProductionRecord::EarlierSuccess(int32_t serial)
{
    return firstEntry(db_->Query(std::string("SELECT ") + kRecordColumns +
                                     " FROM production_record WHERE serial = $1 AND state IN ($2, $3) "
                                     "ORDER BY id LIMIT 1",
                                 {std::to_string(serial), StateCode(RecordState::Written),
                                  StateCode(RecordState::Unverified)}));
}

std::vector<RecordEntry> ProductionRecord::Latest(const RecordFilter& filter)
{
    std::string where = " WHERE 1 = 1";
    std::vector<Value> params;
    if (!filter.since.empty()) {
        params.emplace_back(filter.since);
        where += " AND local_time >= $" + std::to_string(params.size());
    }
    if (filter.serial) {
        params.emplace_back(std::to_string(*filter.serial));
        where += " AND serial = $" + std::to_string(params.size());
    }
    params.emplace_back(std::to_string(filter.limit.value_or(std::numeric_limits<int64_t>::max())));
    const auto rows = db_->Query(std::string("SELECT ") + kRecordColumns + " FROM production_record" + where +
                                     " ORDER BY id DESC LIMIT CAST($" + std::to_string(params.size()) +
                                     " AS BIGINT)",
                                 params);
    std::vector<RecordEntry> entries;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        entries.push_back(entryFrom(*row));
    return entries;
}

std::string ProductionRecord::NextFreeNumber(std::string_view week, int year)
{
    const auto rows = db_->Query(
        "SELECT MAX(running) FROM production_record WHERE week = $1 AND year = $2 AND claimed_serial IS NOT NULL",
        {std::string(week), std::to_string(year)});
    std::string number = rows.empty() || !rows[0][0] ? "000" : std::to_string(toInt(rows[0][0]));
    for (int step = 0; step < kNextFreeSteps; ++step) {
        number = NextRunningNumber(number);
        const int32_t serial = StrToInt(SerialNumberText(week, year, number));
        if (!claimHolder(serial))
            return number;
    }
    throw RecordError("Registro de produção " + Location() + ": nenhum número livre nesta semana.");
}

} // namespace vr52lq::record
