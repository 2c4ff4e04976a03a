#include "cli_serial_record.h"

#include "cli_command.h"
#include "numbering/serial_numbering.h"
#include "text/messages.h"

#if VR52LQ_HAVE_RECORD
#include "record_error.h"
#include "recorded_serial_write.h"
#endif

namespace vr52lq::cli {
namespace {
// The lines that say the write went wrong go where every failure goes.
bool isFailureLine(const std::string& line)
{
    return line == msg::kCommErrorLine || line == msg::kTagError || line == msg::kInvalidWrite;
}

SerialWriteReport writeAndPrint(int32_t serial)
{
    SerialWriteReport report = WriteAndVerifySerialNumber(serial);
    for (const std::string& line : report.lines) {
        if (isFailureLine(line))
            PrintError(line);
        else
            PrintLine(line);
    }
    return report;
}

int exitFor(const SerialWriteReport& report)
{
    return report.outcome == SerialWriteOutcome::Verified ? kOk : kFailed;
}
} // namespace

#if VR52LQ_HAVE_RECORD
namespace {
using record::Reservation;

// Says why nothing may be sent: the number was written before, or another
// station is writing it now.
void explainRefusal(const Reservation& reservation)
{
    if (reservation.kind == Reservation::Kind::AlreadyWritten)
        PrintError(record::AlreadyWrittenText(*reservation.holder) + " Use --allow-repeat para gravar mesmo assim.");
    else
        PrintError(record::BusyText(*reservation.holder));
}

// Says how the reservation came about when it went over another record.
void explainReservation(const Reservation& reservation)
{
    if (reservation.repeat)
        PrintError("Repetição registrada. " + record::AlreadyWrittenText(*reservation.holder));
    else if (reservation.holder)
        PrintError("Reserva abandonada de " + reservation.holder->station + " (" + reservation.holder->localTime +
                   ") retomada.");
}

// A write the record could not keep as asked: the exit code says failure
// even when the tag holds its number.
int exitAfterRecord(const record::RecordedWrite& done, int32_t serial)
{
    if (done.finished && done.finished->conflict) {
        PrintError(*done.finished->conflict);
        return kFailed;
    }
    if (done.finished && done.finished->state == record::RecordState::Unknown)
        PrintError(record::UnknownOutcomeText(serial));
    return exitFor(*done.report);
}

record::RecordSettings settingsFor(const SerialWriteArgs& args)
{
    record::RecordSettings settings = record::RecordSettingsFromEnvironment();
    if (!args.station.empty())
        settings.station = args.station;
    return settings;
}
} // namespace

int WriteSerialNumberWithRecord(const SerialWriteArgs& args)
{
    try {
        record::ProductionRecord productionRecord(settingsFor(args));
        const record::RecordedWrite done = record::WriteWithRecord(
            productionRecord, {args.week, args.year, args.number, args.serial},
            {.allowRepeat = [&](const record::RecordEntry&) { return args.allowRepeat; },
             .write = [&](const Reservation& reservation) -> std::optional<SerialWriteReport> {
                 explainReservation(reservation);
                 return writeAndPrint(args.serial);
             }});
        if (!done.report) {
            explainRefusal(done.reservation);
            return kUsage;
        }
        return exitAfterRecord(done, args.serial);
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}
#else
int WriteSerialNumberWithRecord(const SerialWriteArgs& args)
{
    PrintError(std::string(kRecordUnavailable) + " A gravação não fica registrada.");
    return exitFor(writeAndPrint(args.serial));
}
#endif

} // namespace vr52lq::cli
