// "Liberar reserva": the one way a number the record keeps taken without
// knowing that a tag holds it becomes free again, by a person who checked
// the tag, kept with who, when and why.
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_rows.h"
#include "record_texts.h"

namespace vr52lq::record {
namespace {
// Another station may finish, or release, the same record at the same moment.
constexpr int kReleaseAttempts = 4;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For " ab \n" the first kept index is 1 and the last 2, so the length is 2 - 1 + 1 = 2. The
    // second search cannot fail once the first has found a character.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
} // namespace

std::string ReleaseRefusalText(const ReleaseRequest& request, const ReleaseResult& result)
{
    const std::string number = "O número de série " + std::to_string(request.serial);
    if (result.kind == ReleaseResult::Kind::NotReleasable && result.entry)
        return number + " está " + StateText(result.entry->state) + " (" + result.entry->station + ", " +
               result.entry->localTime + "): o tag o tem, e não há reserva a liberar.";
    if (request.id)
        return number + " não tem mais esta reserva (outra estação a terminou ou liberou); filtre de novo.";
    return number + " não está reservado: não há reserva a liberar.";
}

ReleaseResult ProductionRecord::ReleaseReservation(const ReleaseRequest& request)
{
    refuseIfReadOnly();
    const std::string reason = trimmed(request.reason);
    if (reason.empty())
        throw RecordError("Registro de produção: diga o motivo da liberação da reserva.");
    if (HasControlCharacter(reason))
        throw RecordError("Registro de produção: o motivo da liberação não pode ter quebras de linha, "
                          "tabulações nem outros caracteres de controle.");
    const std::string user = UserName();
    const std::string who = user.empty() ? settings_.station : user + " (" + settings_.station + ")";
    for (int attempt = 0; attempt < kReleaseAttempts; ++attempt) {
        // An id names one exact row, whoever claims the number now; without it, the row that
        // currently claims the serial is taken.
        const auto target = request.id ? entryById(*request.id) : claimHolder(request.serial);
        // An id whose row carries another serial counts as nothing held, so a mismatched pair
        // never frees a different number.
        if (!target || target->serial != request.serial)
            return {ReleaseResult::Kind::NothingHeld, std::nullopt};
        // A state that still holds the number gives NotReleasable, for which ReleaseRefusalText
        // quotes the entry's state, station and time.
        if (!Releasable(target->state))
            return {HoldsNumber(target->state) ? ReleaseResult::Kind::NotReleasable : ReleaseResult::Kind::NothingHeld,
                    target};
        Transaction transaction(*db_);
        // The state read above is repeated as $5, so a row that another station finished or
        // released since then matches nothing and keeps its outcome.
        const auto released = db_->Query(
            std::string("UPDATE production_record SET state = $2, claimed_serial = NULL, released_by = $3, "
                        "release_reason = $4, released_time = ") +
                db_->NowText() + " WHERE id = $1 AND state = $5 RETURNING id",
            {std::to_string(target->id), StateCode(RecordState::Released), who, reason,
             StateCode(target->state)});
        if (released.empty())
            continue; // changed meanwhile: look again
        // Comes after the update because PassClaimOn does nothing while a row still claims the
        // serial. Sharing the transaction keeps the number from appearing free between the two
        // steps.
        PassClaimOn(*db_, target->serial);
        transaction.Commit();
        // The entry returned is the one read before the update, so it still shows the old state
        // and no releaser.
        return {ReleaseResult::Kind::Released, target};
    }
    // Reached only when the row changed under all four tries.
    throw RecordError("Registro de produção " + Location() + ": a reserva do número de série " +
                      std::to_string(request.serial) + " mudou enquanto era liberada; tente de novo.");
}

} // namespace vr52lq::record
