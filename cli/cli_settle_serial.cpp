// settle-serial: a serial number whose write lost its reply ("resultado
// desconhecido") is settled by reading the tag's factory ID back, once the
// tag and the reader are there again. Nothing changes without a read-back.
#include <optional>

#include "cli_command.h"
#include "cli_serial_record.h"
#include "numbering/serial_numbering.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/messages.h"

#if VR52LQ_HAVE_RECORD
#include "record_error.h"
#include "settled_by_read_back.h"
#endif

namespace vr52lq::cli {

// Also handed to UsageFailure by CheckSettleSerial, so a refusal shows this same argument text.
const char* const kSettleSerialUsage =
    "NÚMERO_DE_SÉRIE  (com o tag da gravação diante do leitor: lê o seu ID de fábrica)";

namespace {
// Accepts exactly one argument that StrToInt converts; a wrong count or a failed conversion both
// come back as nullopt, so callers cannot tell them apart.
std::optional<int32_t> parseSettle(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return std::nullopt;
    try {
        return StrToInt(args[0]);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The read's lines as "Gravar" prints them: what went wrong on stderr.
void printRead(const SerialReadReport& read)
{
    for (const std::string& line : read.lines) {
        // Compared as whole lines: an error text with anything appended, such as a time, goes to
        // stdout.
        if (line == msg::kCommErrorLine || line == msg::kTagError)
            PrintError(line);
        else
            PrintLine(line);
    }
}
} // namespace

int CheckSettleSerial(const std::vector<std::string>& args)
{
    return parseSettle(args) ? kOk : UsageFailure("settle-serial", kSettleSerialUsage);
}

#if VR52LQ_HAVE_RECORD
int SettleSerial(const std::vector<std::string>& args)
{
    // Dereferenced without a test, so CheckSettleSerial must have accepted the same args first.
    const int32_t serial = *parseSettle(args);
    // Starts true so that an outcome reached without calling the read below ends in kFailed, not
    // kNoPort.
    bool portOpened = true;
    try {
        record::ProductionRecord productionRecord(record::RecordSettingsFromEnvironment());
        const record::SettledOutcome outcome = record::SettleByReadBack(
            productionRecord, serial, std::nullopt,
            {.read = [&](const record::RecordEntry&) -> std::optional<SerialReadReport> {
                // The port is opened only when a read is asked for; the assignment keeps the
                // result for the exit code, and nullopt reports that no read took place.
                if (!(portOpened = OpenSelectedPort()))
                    return std::nullopt;
                SerialReadReport read = ReadSerialNumberBack(serial);
                printRead(read);
                return read;
            }});
        const std::vector<std::string> lines = record::SettleLines(serial, outcome);
        const bool settled = record::Settled(outcome);
        for (const std::string& line : lines) {
            if (settled)
                PrintLine(line);
            else
                PrintError(line);
        }
        if (settled)
            return kOk;
        // Tested before portOpened, so NotUnknown gives kUsage whatever happened to the port.
        if (outcome.result.kind == record::SettleResult::Kind::NotUnknown)
            return kUsage;
        return portOpened ? kFailed : kNoPort;
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}
#else
// Same signature as the version with the record, so callers need no condition of their own.
int SettleSerial(const std::vector<std::string>&)
{
    PrintError(kRecordUnavailable);
    return kFailed;
}
#endif

} // namespace vr52lq::cli
