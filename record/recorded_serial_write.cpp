/*
 * Puts the calls to the production record around one tag write: reserve, mark as started, write,
 * then finish or release. Results come back through captured references to locals, so
 * steps.recordCall must have run its callable to the end before it returns.
 */
#include "recorded_serial_write.h"

#include <exception>

#include "record_error.h"

namespace vr52lq::record {
namespace {
Reservation reserve(ProductionRecord& record, const SerialRequest& request, const RecordedWriteSteps& steps)
{
    Reservation first;
    steps.recordCall([&] { first = record.Reserve(request, false); });
    // Only AlreadyWritten leads to the question, and it needs a holder to show. A refusal returns
    // the first reservation as it is, which stops WriteWithRecord before anything is sent.
    if (first.kind != Reservation::Kind::AlreadyWritten || !steps.allowRepeat(*first.holder))
        return first;
    // Asked again: another station may have written or reserved it meanwhile.
    Reservation repeat;
    steps.recordCall([&] { repeat = record.Reserve(request, true); });
    return repeat;
}

// A write that ended in an exception may have reached the tag: its number
// stays taken, as unknown. The exception, not a failure to record it, is what
// the technician must see.
void keepInterrupted(ProductionRecord& record, const RecordedWriteSteps& steps, int64_t id,
                     const std::string& reason) noexcept
{
    // Being noexcept, this turns an exception not derived from std::exception into std::terminate,
    // so recordCall must not throw one.
    SerialWriteReport interrupted;
    interrupted.outcome = SerialWriteOutcome::WriteFailed;
    interrupted.lines = {"Gravação interrompida: " + reason};
    try {
        steps.recordCall([&] { record.Finish(id, interrupted); });
    } catch (const std::exception&) {
    }
}
} // namespace

RecordedWrite WriteWithRecord(ProductionRecord& record, const SerialRequest& request, const RecordedWriteSteps& steps)
{
    RecordedWrite done{reserve(record, request, steps), std::nullopt, std::nullopt};
    if (done.reservation.kind != Reservation::Kind::Reserved)
        return done;
    const int64_t id = done.reservation.id;
    // Outside the try: if this throws, steps.write has not run, and nothing is recorded as
    // interrupted.
    steps.recordCall([&] { record.StartWrite(id); });
    try {
        done.report = steps.write(done.reservation);
    } catch (const std::exception& e) {
        keepInterrupted(record, steps, id, e.what());
        throw;
    } catch (...) {
        keepInterrupted(record, steps, id, "erro desconhecido");
        throw;
    }
    // Also outside the try, so a failing Finish is not mistaken for an interrupted write and
    // finished a second time.
    if (done.report)
        steps.recordCall([&] { done.finished = record.Finish(id, *done.report); });
    else
        steps.recordCall([&] { record.Release(id, steps.nothingSentReason); });
    return done;
}

std::string UnknownOutcomeText(int32_t serial)
{
    return "O tag não respondeu: o número de série " + std::to_string(serial) +
           " pode ter sido gravado. Ele fica no registro como \"resultado desconhecido\" e não é dado de novo. "
           "Com o tag diante do leitor, \"Conferir no tag\" (ou vr52lq-cli settle-serial " + std::to_string(serial) +
           ") lê o seu ID de fábrica e resolve o registro; sem o tag, só uma pessoa o libera (\"Liberar reserva\" no "
           "Registro, ou vr52lq-cli release-serial).";
}

} // namespace vr52lq::record
