// "Conferir no tag": a number whose write lost its reply ("resultado
// desconhecido") is settled only by what its tag holds when read back, kept
// with who read it and when.
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_rows.h"

namespace vr52lq::record {
namespace {
// What the row's outcome says after the read-back, beside what "Gravar" logged.
std::string settledOutcome(const RecordEntry& unknown, const std::string& who, const std::string& when,
                           const SerialReadReport& read)
{
    const std::string settled = "Conferido no tag por " + who + " em " + when + " UTC: o tag tem " + read.readBack +
                                " (" + std::to_string(read.heldSerial) + ").";
    return unknown.outcome.empty() ? settled : unknown.outcome + " " + settled;
}

// A tag before the reader that holds a number another record keeps was
// given that number: it is not the tag of this write, and freeing this
// number on its word could give the number to two tags.
bool anotherTagsNumber(const std::optional<RecordEntry>& holder, const RecordEntry& unknown)
{
    return holder && holder->id != unknown.id &&
           (HoldsNumber(holder->state) || holder->state == RecordState::Writing);
}
} // namespace

SettleResult ProductionRecord::SettleTarget(int32_t serial, std::optional<int64_t> id)
{
    refuseIfReadOnly();
    std::vector<Value> params{std::to_string(serial), StateCode(RecordState::Unknown)};
    if (id)
        params.emplace_back(std::to_string(*id));
    const auto unknown = FirstEntry(db_->Query(SelectRecords(id ? "WHERE serial = $1 AND state = $2 AND id = $3"
                                                                : "WHERE serial = $1 AND state = $2 "
                                                                  "ORDER BY id DESC LIMIT 1"),
                                               params));
    if (unknown)
        return {SettleResult::Kind::NoAnswer, unknown, std::nullopt};
    return {SettleResult::Kind::NotUnknown, std::nullopt, claimHolder(serial)};
}

SettleResult ProductionRecord::Settle(const RecordEntry& unknown, const SerialReadReport& read)
{
    refuseIfReadOnly();
    if (read.outcome == SerialReadOutcome::NoAnswer || read.outcome == SerialReadOutcome::TagRefused)
        return {SettleResult::Kind::NoAnswer, unknown, std::nullopt};
    const bool holds = read.outcome == SerialReadOutcome::Holds;
    if (!holds) {
        const auto other = claimHolder(read.heldSerial);
        if (read.heldSerial != unknown.serial && anotherTagsNumber(other, unknown))
            return {SettleResult::Kind::OtherTag, unknown, other};
    }
    const RecordState state = holds ? RecordState::Written : RecordState::Failed;
    const std::string user = UserName();
    const std::string who = user.empty() ? settings_.station : user + " (" + settings_.station + ")";
    Transaction transaction(*db_);
    // Only the record as it was read: another station may have settled or
    // released it meanwhile.
    const auto settled = db_->Query(
        std::string("UPDATE production_record SET state = $2, read_back = $3, settled_by = $4, settled_time = ") +
            db_->NowText() + (holds ? "" : ", claimed_serial = NULL") +
            " WHERE id = $1 AND state = $5 RETURNING settled_time",
        {std::to_string(unknown.id), StateCode(state), read.readBack, who, StateCode(RecordState::Unknown)});
    if (settled.empty()) {
        transaction.Commit();
        return {SettleResult::Kind::Changed, entryById(unknown.id), std::nullopt};
    }
    const std::string when = settled[0][0].value_or("");
    db_->Query("UPDATE production_record SET outcome = $2 WHERE id = $1",
               {std::to_string(unknown.id), settledOutcome(unknown, who, when, read)});
    if (!holds)
        PassClaimOn(*db_, unknown.serial);
    transaction.Commit();
    return {holds ? SettleResult::Kind::Written : SettleResult::Kind::Failed, entryById(unknown.id), std::nullopt};
}

} // namespace vr52lq::record
