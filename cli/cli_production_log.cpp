// production-log, next-free and production-report: reading the production
// record (serial numbers, and the station's runs). None touches the port.
#include <cstdio>
#include <optional>

#include "cli_command.h"
#include "cli_serial_record.h"
#include "numbering/serial_numbering.h"
#include "text/decimal_text.h"

#if VR52LQ_HAVE_RECORD
#include "production_record.h"
#include "record_csv.h"
#include "record_error.h"
#include "run_record.h"
#endif

namespace vr52lq::cli {
namespace {
const char* const kLogUsage = "[--since AAAA-MM-DD] [--serial N] [--last N] [--csv]  (--csv: Windows-1252, \";\")";
const char* const kNextFreeUsage = "SEMANA  (o próximo número livre no registro, no ano atual)";
const char* const kReportUsage =
    "[--since AAAA-MM-DD] [--plan NOME] [--station NOME] [--csv]  (--csv: Windows-1252, \";\")";

#if VR52LQ_HAVE_RECORD
struct LogArgs {
    record::RecordFilter filter;
    bool csv = false;
};

// Turns `count` characters from `from` on into a number without checking them: the caller must
// know they are in range and all digits. For "2026-03-15", `digits(text, 5, 2)` goes 0, then 0 *
// 10 + 3 = 3.
int digits(const std::string& text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "AAAA-MM-DD" naming a day that exists: 2026-13-45 or 2026-02-29 would
// otherwise filter by a text that matches nothing the technician meant.
bool isDate(const std::string& text)
{
    // The length is tested first, so that the fixed positions read here and below exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    // 2024 is a leap year, 1900 is not (divisible by 100), 2000 is (divisible by 400).
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month range has to come before the table lookup: && stops there, so month 0 or 13 never
    // indexes outside `monthDays`.
    return month >= 1 && month <= 12 && day >= 1 && day <= monthDays[month - 1];
}

// Throws ConversionError for a number that does not convert.
std::optional<LogArgs> parseLog(const std::vector<std::string>& args)
{
    LogArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--csv")
            parsed.csv = true;
        else if (args[i] == "--since" && hasValue && isDate(args[i + 1]))
            parsed.filter.since = args[++i];
        else if (args[i] == "--serial" && hasValue)
            parsed.filter.serial = NumberArgument("--serial", args[++i]);
        else if (args[i] == "--last" && hasValue)
            parsed.filter.limit = NumberArgument("--last", args[++i]);
        else
            return std::nullopt;
    }
    if (parsed.filter.limit && *parsed.filter.limit < 1)
        return std::nullopt;
    return parsed;
}

// CSV goes out as the file would hold it, for a redirect into a .csv.
bool printCsvLine(const std::string& line)
{
    return std::fputs((line + "\r\n").c_str(), stdout) >= 0;
}

std::string joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i > 0 ? " | " : "") + fields[i];
    return line;
}

// Each entry goes out as it is read: a record of any size is listed in the
// memory of one entry. A closed pipe or a full disk ends the listing.
void printEntries(record::ProductionRecord& productionRecord, const LogArgs& args)
{
    if (args.csv) {
        if (!printCsvLine(record::RecordCsvHeader()))
            return;
        productionRecord.EachEntry(args.filter, [](const record::RecordEntry& entry) {
            return printCsvLine(record::RecordCsvLine(entry));
        });
        return;
    }
    PrintLine(joined(record::RecordFieldNames()));
    productionRecord.EachEntry(args.filter, [](const record::RecordEntry& entry) {
        PrintLine(joined(record::RecordFields(entry)));
        return !OutputFailed();
    });
}

int productionLog(const std::vector<std::string>& args)
{
    const auto parsed = parseLog(args);
    if (!parsed)
        return UsageFailure("production-log", kLogUsage);
    try {
        record::ProductionRecord productionRecord(record::RecordSettingsFromEnvironment());
        printEntries(productionRecord, *parsed);
        return kOk;
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}

struct ReportArgs {
    record::BatchFilter filter;
    bool csv = false;
};

std::optional<ReportArgs> parseReport(const std::vector<std::string>& args)
{
    ReportArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        if (args[i] == "--csv")
            parsed.csv = true;
        else if (args[i] == "--since" && hasValue && isDate(args[i + 1]))
            parsed.filter.since = args[++i];
        else if (args[i] == "--plan" && hasValue)
            parsed.filter.planName = args[++i];
        else if (args[i] == "--station" && hasValue)
            parsed.filter.station = args[++i];
        else
            return std::nullopt;
    }
    return parsed;
}

int productionReport(const std::vector<std::string>& args)
{
    const auto parsed = parseReport(args);
    if (!parsed)
        return UsageFailure("production-report", kReportUsage);
    try {
        record::RunRecord runRecord(record::RecordSettingsFromEnvironment());
        const record::BatchReport report = runRecord.Report(parsed->filter);
        if (parsed->csv) {
            for (const auto& line : record::BatchReportCsvLines(report))
                if (!printCsvLine(line))
                    break;
            return kOk;
        }
        for (const auto& line : record::BatchReportLines(report))
            PrintLine(line);
        return kOk;
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}

int nextFree(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return UsageFailure("next-free", kNextFreeUsage);
    if (!IsProductionWeek(args[0])) {
        PrintError(WeekRefusal());
        return kUsage;
    }
    try {
        record::ProductionRecord productionRecord(record::RecordSettingsFromEnvironment());
        PrintLine(productionRecord.NextFreeNumber(args[0], CurrentYear()));
        return kOk;
    } catch (const record::RecordError& e) {
        PrintError(e.what());
        return kFailed;
    }
}
#else
int unavailable(const std::vector<std::string>&)
{
    PrintError(kRecordUnavailable);
    return kFailed;
}
const auto productionLog = unavailable;
const auto nextFree = unavailable;
const auto productionReport = unavailable;
#endif
} // namespace

std::vector<Command> ProductionLogCommands()
{
    return {
        {"production-log", kLogUsage, productionLog, false},
        {"next-free", kNextFreeUsage, nextFree, false},
        {"release-serial", kReleaseSerialUsage, ReleaseSerial, false},
        {"production-report", kReportUsage, productionReport, false},
        {"settle-serial", kSettleSerialUsage, SettleSerial, false, CheckSettleSerial},
    };
}

} // namespace vr52lq::cli
