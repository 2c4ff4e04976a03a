// How a write ends in the production record: its outcome kept on the
// reservation that is still its own, or as a conflict when that reservation
// was released meanwhile.
#include <chrono>
#include <thread>

#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_rows.h"
#include "writes_under_way.h"

namespace vr52lq::record {
namespace {
// A server restarting, or a connection cut, gets this many tries, the pause
// before each growing, before the outcome is given up.
constexpr int kFinishAttempts = 3;
constexpr std::chrono::milliseconds kFirstPause{500};

RecordState stateAfter(SerialWriteOutcome outcome)
{
    switch (outcome) {
    case SerialWriteOutcome::Verified:
        return RecordState::Written;
    case SerialWriteOutcome::ReadBackFailed:
    case SerialWriteOutcome::ReadBackRefused:
        return RecordState::Unverified;
    case SerialWriteOutcome::WriteFailed:
        // No reply is not a refusal: only the answer may have been lost.
        return RecordState::Unknown;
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

std::string conflictText(const RecordEntry& mine, const std::optional<RecordEntry>& holder)
{
    std::string text = "Conflito no registro de produção: o número de série " + std::to_string(mine.serial) +
                       " foi gravado neste tag (" + mine.station + "), mas sua reserva foi liberada durante a "
                       "gravação por " + mine.releasedBy + " (" + mine.releaseReason + ").";
    if (holder && holder->id != mine.id)
        return text + " O mesmo número foi dado a outro tag, na estação " + holder->station + " (" +
               holder->localTime + "): confira os dois tags.";
    return text + " O número continua tomado por este tag.";
}
} // namespace

FinishedWrite ProductionRecord::Finish(int64_t id, const SerialWriteReport& report)
{
    for (int attempt = 1;; ++attempt) {
        try {
            const FinishedWrite finished = finishOnce(id, report);
            WriteEnded(Location(), id);
            return finished;
        } catch (const RecordError& e) {
            if (attempt == kFinishAttempts) {
                WriteEnded(Location(), id);
                throw RecordError(std::string(e.what()) + " O resultado desta gravação não ficou no registro: o "
                                  "número continua tomado, como resultado desconhecido; confira o tag.");
            }
        }
        std::this_thread::sleep_for(kFirstPause * (1 << (attempt - 1)));
        try {
            db_->Reconnect();
        } catch (const RecordError&) {
            // The next try says why.
        }
    }
}

// One try; a try whose commit went through although its answer was lost is
// recognised by the next one, which then changes nothing.
FinishedWrite ProductionRecord::finishOnce(int64_t id, const SerialWriteReport& report)
{
    const RecordState state = stateAfter(report.outcome);
    const std::string outcome = outcomeText(report);
    Transaction transaction(*db_);
    // Its own reservation, still being written (or not yet marked so), or
    // said to be unknown by a station that saw this write stop: nobody else
    // may have taken the number then.
    const auto finished = db_->Query(
        std::string("UPDATE production_record SET state = $2, written = $3, read_back = $4, outcome = $5") +
            (HoldsNumber(state) ? "" : ", claimed_serial = NULL") +
            " WHERE id = $1 AND (state IN ($6, $7) OR (state = $8 AND released_by = '')) RETURNING serial",
        {std::to_string(id), StateCode(state), report.written, report.readBack, outcome,
         StateCode(RecordState::Reserved), StateCode(RecordState::Writing), StateCode(RecordState::Unknown)});
    if (!finished.empty()) {
        if (!HoldsNumber(state))
            PassClaimOn(*db_, static_cast<int32_t>(ToInt(finished[0][0])));
        transaction.Commit();
        return {state, std::nullopt};
    }
    transaction.Commit();
    const auto entry = entryById(id);
    if (!entry)
        throw RecordError("Registro de produção " + Location() + ": o registro " + std::to_string(id) +
                          " desta gravação não existe mais.");
    const bool keptBefore = entry->state == state && entry->written == report.written &&
                            entry->readBack == report.readBack && entry->outcome == outcome;
    if (keptBefore && !entry->conflict)
        return {state, std::nullopt};
    return keepConflict(*entry, report);
}

// The tag holds what it holds whatever the record said meanwhile: the write
// is kept on its own record, marked, and takes the number back when nobody
// holds it.
FinishedWrite ProductionRecord::keepConflict(const RecordEntry& released, const SerialWriteReport& report)
{
    const RecordState state = stateAfter(report.outcome);
    const std::string serial = std::to_string(released.serial);
    {
        Transaction transaction(*db_);
        db_->Query("UPDATE production_record SET state = $2, written = $3, read_back = $4, outcome = $5, "
                   "conflict = 1 WHERE id = $1",
                   {std::to_string(released.id), StateCode(state), report.written, report.readBack,
                    outcomeText(report)});
        transaction.Commit();
    }
    if (HoldsNumber(state)) {
        try {
            Transaction transaction(*db_);
            PassClaimOn(*db_, released.serial);
            transaction.Commit();
        } catch (const UniqueViolation&) {
            // Taken again at this very moment: the other record holds it.
        }
    }
    const auto mine = entryById(released.id);
    return {state, conflictText(mine.value_or(released), claimHolder(released.serial))};
}

void ProductionRecord::Release(int64_t id, const std::string& reason)
{
    WriteEnded(Location(), id);
    Transaction transaction(*db_);
    const auto released = db_->Query(
        "UPDATE production_record SET state = $2, outcome = $3, claimed_serial = NULL "
        "WHERE id = $1 AND state IN ($4, $5) RETURNING serial",
        {std::to_string(id), StateCode(RecordState::Failed), reason, StateCode(RecordState::Reserved),
         StateCode(RecordState::Writing)});
    // Released by a person meanwhile: nothing was sent, so nothing to add.
    if (!released.empty())
        PassClaimOn(*db_, static_cast<int32_t>(ToInt(released[0][0])));
    transaction.Commit();
}

} // namespace vr52lq::record
