// run-plan: a test plan of the tool's own commands on one unit, the port
// opened once for all its steps, one line a step and the verdict last; the
// run kept in the production record.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "cli_command.h"
#include "cli_serial_record.h"
#include "host/local_time.h"
#include "station/plan_run.h"
#include "station/test_plan.h"
#include "stop_on_interrupt.h"
#include "tool_steps.h"

#if VR52LQ_HAVE_RECORD
#include "record_error.h"
#include "run_record.h"
#endif

namespace vr52lq::cli {
namespace {
const char* const kRunPlanUsage = "PLANO [--unit CÓDIGO] [--operator NOME] [--station NOME]";
const char* const kNotKept = "Atenção: o resultado desta execução não pôde ser guardado no registro: ";

struct RunPlanArgs {
    std::string plan;
    std::string unit, operatorName, station;
};

std::optional<RunPlanArgs> parseRunPlan(const std::vector<std::string>& args)
{
    RunPlanArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        if (args[i] == "--unit" && hasValue)
            parsed.unit = args[++i];
        else if (args[i] == "--operator" && hasValue)
            parsed.operatorName = args[++i];
        else if (args[i] == "--station" && hasValue)
            parsed.station = args[++i];
        else if (parsed.plan.empty() && !args[i].empty() && !args[i].starts_with("-"))
            parsed.plan = args[i];
        else
            return std::nullopt;
    }
    return parsed.plan.empty() ? std::nullopt : std::optional(parsed);
}

int checkRunPlan(const std::vector<std::string>& args)
{
    return parseRunPlan(args) ? kOk : UsageFailure("run-plan", kRunPlanUsage);
}

std::string today()
{
    const std::tm parts = platform::LocalParts(std::time(nullptr));
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return text;
}

#if VR52LQ_HAVE_RECORD
record::RecordSettings settingsFor(const RunPlanArgs& args)
{
    record::RecordSettings settings = record::RecordSettingsFromEnvironment();
    if (!args.station.empty())
        settings.station = args.station;
    return settings;
}

// The run in the production record: begun before the first step, finished
// after the verdict. A record that fails does not stop the run; it is said
// at once, and the run then ends in failure.
class RunKeeping {
public:
    explicit RunKeeping(const RunPlanArgs& args) : settings_(settingsFor(args)) {}

    std::string Station() const { return settings_.station; }

    void Begin(const TestPlan& plan, const PlanValues& values)
    {
        try {
            record_ = std::make_unique<record::RunRecord>(settings_);
            id_ = record_->Begin({values.unit, plan.name, plan.hash, values.operatorName});
        } catch (const record::RecordError& e) {
            record_.reset();
            PrintError(kNotKept + std::string(e.what()));
        }
    }

    bool Finish(const RunReport& report)
    {
        if (!record_)
            return false;
        try {
            record_->Finish(id_, report);
            return true;
        } catch (const record::RecordError& e) {
            PrintError(kNotKept + std::string(e.what()));
            return false;
        }
    }

private:
    record::RecordSettings settings_;
    std::unique_ptr<record::RunRecord> record_;
    int64_t id_ = 0;
};
#else
class RunKeeping {
public:
    explicit RunKeeping(const RunPlanArgs& args) : station_(args.station) {}
    std::string Station() const { return station_; }
    void Begin(const TestPlan&, const PlanValues&)
    {
        PrintError(std::string(kRecordUnavailable) + " A execução não fica registrada.");
    }
    bool Finish(const RunReport&) { return true; }

private:
    std::string station_;
};
#endif

// A failed step's own lines under its line, for the technician to see why.
void printStep(const StepOutcome& outcome)
{
    PrintLine(StepLine(outcome));
    if (outcome.passed)
        return;
    for (const std::string& line : outcome.output)
        PrintLine("    " + line);
}

// Read whole and checked before the port opens: a refused plan sends nothing.
std::optional<TestPlan> readPlan(const std::string& path)
{
    try {
        return ReadTestPlan(path, ToolStepCheck());
    } catch (const PlanError& e) {
        PrintError("Plano recusado; nada foi enviado ao leitor.");
        PrintError(e.what());
        return std::nullopt;
    }
}

int runPlan(const std::vector<std::string>& args)
{
    const auto parsed = parseRunPlan(args);
    if (!parsed)
        return UsageFailure("run-plan", kRunPlanUsage);
    const auto plan = readPlan(parsed->plan);
    if (!plan)
        return kUsage;
    RunKeeping keeping(*parsed);
    const PlanValues values{parsed->unit, parsed->operatorName, keeping.Station(), today()};
    try {
        CheckPlanValues(*plan, values, ToolStepCheck());
    } catch (const PlanError& e) {
        PrintError("Plano recusado; nada foi enviado ao leitor.");
        PrintError(e.what());
        return kUsage;
    }
    if (!OpenSelectedPort())
        return kNoPort;
    const StopOnInterrupt interrupts;
    PrintLine("Plano \"" + plan->name + "\": " + std::to_string(plan->steps.size()) + " passo(s)" +
              (values.unit.empty() ? "" : ", unidade " + values.unit));
    keeping.Begin(*plan, values);
    const auto runner = MakeToolStepRunner();
    const RunReport report = RunPlan(*plan, values, *runner,
                                     {.stopRequested = StopOnInterrupt::Requested, .stepStarting = nullptr, .stepEnded = printStep});
    PrintLine(VerdictLine(report));
    const bool kept = keeping.Finish(report);
    return report.verdict == Verdict::Approved && kept ? kOk : kFailed;
}
} // namespace

std::vector<Command> RunPlanCommands()
{
    return {{"run-plan", kRunPlanUsage, runPlan, false, checkRunPlan}};
}

} // namespace vr52lq::cli
