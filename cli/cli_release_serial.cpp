// release-serial: a person gives back a serial number the production record
// keeps taken without knowing that a tag holds it (a write whose reply never
// came, a station that stopped in the middle), after checking the tag.
#include <optional>

#include "cli_command.h"
#include "cli_serial_record.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"

#if VR52LQ_HAVE_RECORD
#include "production_record.h"
#include "record_error.h"
#endif

namespace vr52lq::cli {

const char* const kReleaseSerialUsage =
    "NÚMERO_DE_SÉRIE --reason TEXTO  (só depois de conferir que nenhum tag tem o número)";

#if VR52LQ_HAVE_RECORD
namespace {
std::optional<record::ReleaseRequest> parseRelease(const std::vector<std::string>& args)
{
    if (args.size() != 3 || args[1] != "--reason" || args[2].find_first_not_of(" \t") == std::string::npos)
        return std::nullopt;
    try {
        return record::ReleaseRequest{StrToInt(args[0]), std::nullopt, args[2]};
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}
} // namespace

int ReleaseSerial(const std::vector<std::string>& args)
{
    const auto request = parseRelease(args);
    if (!request)
        return UsageFailure("release-serial", kReleaseSerialUsage);
    try {
        record::ProductionRecord productionRecord(record::RecordSettingsFromEnvironment());
        const record::ReleaseResult result = productionRecord.ReleaseReservation(*request);
        if (result.kind != record::ReleaseResult::Kind::Released) {
            PrintError(record::ReleaseRefusalText(*request, result));
            return kUsage;
        }
        PrintLine("Reserva do número de série " + std::to_string(request->serial) + " liberada (estava " +
                  record::StateText(result.entry->state) + ", " + result.entry->station + " desde " +
                  result.entry->localTime + ").");
        return kOk;
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}
#else
int ReleaseSerial(const std::vector<std::string>&)
{
    PrintError(kRecordUnavailable);
    return kFailed;
}
#endif

} // namespace vr52lq::cli
