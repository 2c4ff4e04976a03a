#pragma once
#include <functional>
#include <optional>
#include <string>

#include "production_record.h"

// One "Gravar" with the production record around the write, as the window and
// the command-line tool both do it: the number is reserved before anything is
// sent, a number taken before goes ahead only when the caller allows it, and
// what the write reported is kept.
namespace vr52lq::record {

struct RecordedWriteSteps {
    // Asked when the number was taken before; `earlier` is what holds it.
    // False: nothing is sent.
    std::function<bool(const RecordEntry& earlier)> allowRepeat;
    // Runs once the number is reserved (`repeat`, or a resumed `holder`, say
    // how). Returns what the write reported, or nullopt when nothing was sent
    // (the port did not open): the number is then freed with
    // `nothingSentReason` as the outcome.
    std::function<std::optional<SerialWriteReport>(const Reservation& reservation)> write;
    std::string nothingSentReason = "Nada enviado.";
    // Runs each call to the record, which may wait on a server or a lock up
    // to its time limits: the window runs it aside, the tool in place. It
    // throws RecordError when it cannot run the call.
    std::function<void(const std::function<void()>& call)> recordCall = [](const std::function<void()>& call) {
        call();
    };
};

struct RecordedWrite {
    // Reserved when the write ran; AlreadyWritten when a repeat was not
    // allowed; Busy when another station is writing the number now.
    Reservation reservation;
    std::optional<SerialWriteReport> report; // none: nothing was sent
    std::optional<FinishedWrite> finished;   // how the record kept the report
};

// Throws RecordError when the record cannot be read or written (after the
// write: the number stays taken). An exception from `write` goes on after the
// number is kept as "resultado desconhecido": the write may have reached the
// tag.
RecordedWrite WriteWithRecord(ProductionRecord& record, const SerialRequest& request,
                              const RecordedWriteSteps& steps);

// What the technician is told when the tag's reply never came: the number
// may be in the tag and stays taken until someone checks it.
std::string UnknownOutcomeText(int32_t serial);

} // namespace vr52lq::record
