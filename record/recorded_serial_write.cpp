#include "recorded_serial_write.h"

#include <exception>

#include "record_error.h"

namespace vr52lq::record {
namespace {
Reservation reserve(ProductionRecord& record, const SerialRequest& request, const RecordedWriteSteps& steps)
{
    const Reservation first = record.Reserve(request, false);
    if (first.kind != Reservation::Kind::AlreadyWritten || !steps.allowRepeat(*first.holder))
        return first;
    // Asked again: another station may have written or reserved it meanwhile.
    return record.Reserve(request, true);
}

// Frees the number of a write that ended in an exception; the exception, not a
// failure to record it, is what the technician must see.
void releaseAfter(ProductionRecord& record, int64_t id, const std::string& reason) noexcept
{
    try {
        record.Release(id, "Gravação interrompida: " + reason);
    } catch (const std::exception&) {
    }
}
} // namespace

RecordedWrite WriteWithRecord(ProductionRecord& record, const SerialRequest& request, const RecordedWriteSteps& steps)
{
    RecordedWrite done{reserve(record, request, steps), std::nullopt};
    if (done.reservation.kind != Reservation::Kind::Reserved)
        return done;
    try {
        done.report = steps.write(done.reservation);
    } catch (const std::exception& e) {
        releaseAfter(record, done.reservation.id, e.what());
        throw;
    } catch (...) {
        releaseAfter(record, done.reservation.id, "erro desconhecido");
        throw;
    }
    if (done.report)
        record.Finish(done.reservation.id, *done.report);
    else
        record.Release(done.reservation.id, steps.nothingSentReason);
    return done;
}

} // namespace vr52lq::record
