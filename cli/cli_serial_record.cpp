#include "cli_serial_record.h"

#include "cli_command.h"
#include "serial_numbering.h"

#if VR52LQ_HAVE_RECORD
#include "production_record.h"
#include "record_error.h"
#endif

namespace vr52lq::cli {
namespace {
SerialWriteReport writeAndPrint(int32_t serial)
{
    SerialWriteReport report = WriteAndVerifySerialNumber(serial);
    for (const std::string& line : report.lines)
        PrintLine(line);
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

// Says why the number is refused or how the reservation came about; false
// when nothing may be sent.
bool explain(const Reservation& reservation)
{
    switch (reservation.kind) {
    case Reservation::Kind::AlreadyWritten:
        PrintError(record::AlreadyWrittenText(*reservation.holder) + " Use --allow-repeat para gravar mesmo assim.");
        return false;
    case Reservation::Kind::Busy:
        PrintError(record::BusyText(*reservation.holder));
        return false;
    case Reservation::Kind::Reserved:
        if (reservation.repeat)
            PrintError("Repetição registrada. " + record::AlreadyWrittenText(*reservation.holder));
        else if (reservation.holder)
            PrintError("Reserva abandonada de " + reservation.holder->station + " (" +
                       reservation.holder->localTime + ") retomada.");
        return true;
    }
    return false;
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
        const Reservation reservation =
            productionRecord.Reserve({args.week, args.year, args.number, args.serial}, args.allowRepeat);
        if (!explain(reservation))
            return kUsage;
        const SerialWriteReport report = writeAndPrint(args.serial);
        productionRecord.Finish(reservation.id, report);
        return exitFor(report);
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
