// record-init: a person starts a production record on purpose, or has this
// station number through the record found from now on. A station that has
// numbered never does either on its own: a new record hands out again every
// number its tags already hold.
#include "cli_command.h"
#include "cli_serial_record.h"

#if VR52LQ_HAVE_RECORD
#include "production_record.h"
#include "record_error.h"
#endif

namespace vr52lq::cli {

const char* const kRecordInitUsage =
    "(só quando esta estação deve numerar por um registro novo, ou por outro que já existe)";

#if VR52LQ_HAVE_RECORD
int RecordInit(const std::vector<std::string>& args)
{
    if (!args.empty())
        return UsageFailure("record-init", kRecordInitUsage);
    try {
        record::ProductionRecord productionRecord(record::RecordSettingsFromEnvironment(), record::RecordStart::New);
        const std::string which = "registro " + productionRecord.Identity() + " em " + productionRecord.Location() +
                                  ", começado em " + productionRecord.Created() + " UTC";
        if (productionRecord.Started())
            PrintLine("Registro de produção novo: " + which + ".");
        const auto& before = productionRecord.Remembered();
        if (before && before->identity == productionRecord.Identity()) {
            PrintLine("Esta estação já numera por este registro (" + which + ").");
            return kOk;
        }
        PrintLine("Esta estação passa a numerar pelo " + which + ".");
        if (before)
            PrintLine("Antes numerava " + record::MemoryText(*before) +
                      ": os números gravados em tags por aquele registro não estão neste.");
        return kOk;
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}
#else
int RecordInit(const std::vector<std::string>&)
{
    PrintError(kRecordUnavailable);
    return kFailed;
}
#endif

} // namespace vr52lq::cli
