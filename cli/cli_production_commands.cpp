// serial-number and page-test: numbering active tags and the page-write test,
// as the window's "Número de Série" and "Iniciar Teste" do them.
#include <ctime>
#include <optional>

#include "cli_command.h"
#include "cli_interrupt.h"
#include "conversion_error.h"
#include "decimal_text.h"
#include "messages.h"
#include "page_write_test.h"
#include "serial_link.h"
#include "serial_numbering.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {
const char* const kSerialUsage = "SEMANA NÚMERO  (o ano é o atual)";
const char* const kPageTestUsage = "--steps K [--interval MS]  (MS entre passos; 2000 como na janela)";

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

int serialNumber(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return UsageFailure("serial-number", kSerialUsage);
    int32_t serial = 0;
    try {
        serial = StrToInt(SerialNumberText(args[0], currentYear(), args[1]));
    } catch (const ConversionError&) {
        PrintError(msg::kFunctionError);
        return kUsage;
    }
    const SerialWriteReport report = WriteAndVerifySerialNumber(serial);
    for (const std::string& line : report.lines)
        PrintLine(line);
    return report.outcome == SerialWriteOutcome::Verified ? kOk : kFailed;
}

struct PageTestArgs {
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
            parsed.steps = StrToInt(args[i + 1]);
        else if (args[i] == "--interval")
            parsed.intervalMs = StrToInt(args[i + 1]);
        else
            return std::nullopt;
    }
    if (parsed.steps < 1 || parsed.intervalMs < 0)
        return std::nullopt;
    return parsed;
}

int pageTest(const std::vector<std::string>& args)
{
    const auto parsed = parsePageTest(args);
    if (!parsed)
        return UsageFailure("page-test", kPageTestUsage);
    uint8_t err = 0;
    if (!StartPageWriteTest(err)) {
        PrintError(msg::kProcedureError);
        return kFailed;
    }
    // The counters close the output however the run ends: all steps done,
    // Ctrl+C, or the device gone (every later step would fail the same way).
    StopOnInterrupt interrupts;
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
    }
    for (const std::string& line : CounterLines(counters))
        PrintLine(line);
    return counters.writesOk == parsed->steps ? kOk : kFailed;
}
} // namespace

std::vector<Command> ProductionCommands()
{
    return {
        {"serial-number", kSerialUsage, serialNumber, true},
        {"page-test", kPageTestUsage, pageTest, true},
    };
}

} // namespace vr52lq::cli
