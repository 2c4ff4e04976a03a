// serial-number and page-test: numbering active tags and the page-write test,
// as the window's "Número de Série" and "Iniciar Teste" do them.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "cli_help.h"
#include "cli_interrupt.h"
#include "cli_serial_record.h"
#include "link/serial_link.h"
#include "active_tag/page_write_log.h"
#include "active_tag/page_write_steps.h"
#include "numbering/serial_numbering.h"
#include "stop_on_interrupt.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/messages.h"

namespace vr52lq::cli {
namespace {
const char* const kSerialUsage =
    "[--allow-repeat] [--station NOME] SEMANA NÚMERO  (o ano é o atual; cada gravação fica no registro de produção)";
const char* const kPageTestUsage = "--steps K [--interval MS]  (MS entre passos; 2000 como na janela)";

} // namespace

// Declared in cli_command.h for the other groups too, so it sits outside the unnamed namespace,
// which is closed above and reopened below.
int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    // std::localtime is the portable call; the tool runs it from one thread only.
    const std::tm* local = std::localtime(&now);
    // tm_year counts from 1900, so 124 gives 2024. If the local time cannot be had, the year is
    // 1970.
    return local != nullptr ? local->tm_year + 1900 : 1970;
}

namespace {

// Options before the week and the number; nullopt on anything else.
std::optional<SerialWriteArgs> parseSerialNumber(const std::vector<std::string>& args)
{
    SerialWriteArgs parsed;
    std::size_t i = 0;
    // Stops at the first argument that does not start with "--". A --station with no name after
    // it, or an empty one, falls to the last branch and refuses the line.
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        if (args[i] == "--allow-repeat")
            parsed.allowRepeat = true;
        else if (args[i] == "--station" && i + 1 < args.size() && !args[i + 1].empty())
            parsed.station = args[++i];
        else
            return std::nullopt;
    }
    // Exactly the week and the number must remain: with "--allow-repeat 12 345", i is 1 and 3 - 1
    // is 2.
    if (args.size() - i != 2)
        return std::nullopt;
    parsed.week = args[i];
    parsed.number = args[i + 1];
    parsed.year = CurrentYear();
    return parsed;
}

// Decimal digits only, at most `most` of them: what the window's "Semana"
// (2) and number (3) fields take.
bool typedDigits(const std::string& text, std::size_t most)
{
    return !text.empty() && text.size() <= most && text.find_first_not_of("0123456789") == std::string::npos;
}

// The week and the number as the window's fields take them, before the port
// opens; whether the week is one of the year's is the numbering's to say.
int checkSerialNumber(const std::vector<std::string>& args)
{
    const auto parsed = parseSerialNumber(args);
    if (!parsed)
        return UsageFailure("serial-number", kSerialUsage);
    // What the window's conversion of the whole serial text refuses; a text
    // it takes ("-0" makes "-026001") may still name no week of the year.
    try {
        StrToInt(SerialNumberText(parsed->week, parsed->year, parsed->number));
    } catch (const ConversionError&) {
        PrintError(msg::kFunctionError);
        return kUsage;
    }
    const bool digits = parsed->week.find_first_not_of("0123456789") == std::string::npos &&
                        parsed->number.find_first_not_of("0123456789") == std::string::npos;
    if (digits && (!typedDigits(parsed->week, 2) || !typedDigits(parsed->number, 3)))
        return UsageError("serial-number: SEMANA tem 1 ou 2 dígitos e NÚMERO de 1 a 3, não " + parsed->week + " " +
                          parsed->number);
    if (!IsProductionWeek(parsed->week)) {
        PrintError(WeekRefusal());
        return kUsage;
    }
    return kOk;
}

int serialNumber(const std::vector<std::string>& args)
{
    auto parsed = parseSerialNumber(args);
    try {
        parsed->serial = StrToInt(SerialNumberText(parsed->week, parsed->year, parsed->number));
    } catch (const ConversionError&) {
        PrintError(msg::kFunctionError);
        return kUsage;
    }
    // Written into the tag for good: refused before anything is reserved or sent.
    if (!IsProductionWeek(parsed->week)) {
        PrintError(WeekRefusal());
        return kUsage;
    }
    return WriteSerialNumberWithRecord(*parsed);
}

struct PageTestArgs {
    // Zero is not a valid count, so leaving out --steps is caught by the range check at the end of
    // parsePageTest.
    int32_t steps = 0;
    int32_t intervalMs = 2000;
};

std::optional<PageTestArgs> parsePageTest(const std::vector<std::string>& args)
{
    PageTestArgs parsed;
    if (args.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] == "--steps")
            parsed.steps = NumberArgument(args[i], args[i + 1]);
        else if (args[i] == "--interval")
            parsed.intervalMs = NumberArgument(args[i], args[i + 1]);
        else
            return std::nullopt;
    }
    if (parsed.steps < 1 || parsed.intervalMs < 0)
        return std::nullopt;
    return parsed;
}

int checkPageTest(const std::vector<std::string>& args)
{
    return parsePageTest(args) ? kOk : UsageFailure("page-test", kPageTestUsage);
}

int pageTest(const std::vector<std::string>& args)
{
    const auto parsed = parsePageTest(args);
    uint8_t err = 0;
    if (!StartPageWriteTest(err)) {
        PrintError(msg::kProcedureError);
        return kFailed;
    }
    // The counters close the output and the log however the run ends: all
    // steps done, Ctrl+C, or the device gone (every later step would fail the
    // same way).
    StopOnInterrupt interrupts;
    std::vector<std::string> lines;
    PageWriteLog log(lines);
    PrintLine(log.Begin());
    const auto save = [&log] {
        if (const auto failure = log.Save())
            PrintError(*failure);
    };
    PageWriteCounters counters;
    int32_t page = kFirstTestPage;
    for (int32_t step = 0; step < parsed->steps && !StopOnInterrupt::Requested() && !PortHungUp(); ++step) {
        if (step > 0) {
            PauseBetweenSteps(static_cast<uint32_t>(parsed->intervalMs));
            if (StopOnInterrupt::Requested() || PortHungUp())
                break;
        }
        const PageWriteStep written = WriteTestPage(page, RandomPageBytes());
        page = NextTestPage(page);
        Count(counters, written.outcome);
        PrintLine(PageWriteLogLine(written));
        log.Add(PageWriteLogLine(written));
        save();
    }
    for (const std::string& line : CounterLines(counters)) {
        PrintLine(line);
        log.Add(line);
    }
    save();
    return counters.writesOk == parsed->steps ? kOk : kFailed;
}
} // namespace

std::vector<Command> ProductionCommands()
{
    return {
        {"serial-number", kSerialUsage, serialNumber, true, checkSerialNumber},
        {"page-test", kPageTestUsage, pageTest, true, checkPageTest},
        {"record-init", kRecordInitUsage, RecordInit, false},
    };
}

} // namespace vr52lq::cli
