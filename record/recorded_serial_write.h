#pragma once
#include <functional>
#include <optional>
#include <string>

#include "production_record.h"

// One "Gravar" with the production record around the write, as the window and
// the command-line tool both do it: the number is reserved before anything is
// sent, a number written before goes ahead only when the caller allows it,
// and what the write reported is kept.
namespace vr52lq::record {

struct RecordedWriteSteps {
    // Asked when the number was written before; `earlier` is its first
    // success. False: nothing is sent.
    std::function<bool(const RecordEntry& earlier)> allowRepeat;
    // Runs once the number is reserved (`repeat`, or a taken-over `holder`,
    // say how). Returns what the write reported, or nullopt when nothing was
    // sent (the port did not open): the number is then freed with
    // `nothingSentReason` as the outcome.
    std::function<std::optional<SerialWriteReport>(const Reservation& reservation)> write;
    std::string nothingSentReason = "Nada enviado.";
};

struct RecordedWrite {
    // Reserved when the write ran; AlreadyWritten when a repeat was not
    // allowed; Busy when another station is writing the number now.
    Reservation reservation;
    std::optional<SerialWriteReport> report; // none: nothing was sent
};

// Throws RecordError when the record cannot be read or written. An exception
// from `write` goes on after the number is freed: a write that never finished
// must not hold it until it goes stale.
RecordedWrite WriteWithRecord(ProductionRecord& record, const SerialRequest& request,
                              const RecordedWriteSteps& steps);

} // namespace vr52lq::record
