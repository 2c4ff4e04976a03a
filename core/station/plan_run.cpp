#include "station/plan_run.h"

namespace vr52lq {
namespace {
using Clock = std::chrono::steady_clock;

constexpr const char* kStoppedByOperator = "parado pelo operador";
constexpr const char* kDeviceGone = "o dispositivo sumiu";
constexpr std::size_t kLongestCame = 160;

std::string joined(const std::vector<std::string>& words, const char* between)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : between) + word;
    return text;
}

bool holds(const std::vector<std::string>& output, const std::string& text)
{
    for (const std::string& line : output)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// What came in the place of `expected`: the line that names the same thing
// ("E1: 0" for "E1: 1", by the text up to its colon), else the whole output.
std::string cameFor(const std::string& expected, const std::vector<std::string>& output)
{
    const std::size_t colon = expected.find(':');
    if (colon != std::string::npos && colon > 0) {
        const std::string label = expected.substr(0, colon + 1);
        for (const std::string& line : output)
            if (line.find(label) != std::string::npos)
                return line;
    }
    std::string all = joined(output, " | ");
    if (all.size() > kLongestCame)
        all = all.substr(0, kLongestCame) + "...";
    return all;
}

StepOutcome runStep(const PlanStep& step, const PlanValues& values, StepRunner& runner, const RunHooks& hooks)
{
    StepOutcome outcome;
    outcome.line = step.line;
    std::vector<std::string> words;
    for (const std::string& word : step.words)
        words.push_back(WithPlaceholders(word, values));
    outcome.command = joined(words, " ");
    if (hooks.stepStarting)
        hooks.stepStarting(step, outcome.command);
    const auto start = Clock::now();
    outcome.exitCode = runner.Run(words, outcome.output);
    outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    outcome.passed = outcome.exitCode == 0;
    if (!outcome.passed) {
        outcome.came = outcome.output.empty() ? "" : outcome.output.back();
        return outcome;
    }
    for (const std::string& text : step.expected) {
        const std::string wanted = WithPlaceholders(text, values);
        if (!holds(outcome.output, wanted)) {
            outcome.passed = false;
            outcome.expected = wanted;
            outcome.came = cameFor(wanted, outcome.output);
            break;
        }
    }
    return outcome;
}

std::string commandName(const StepOutcome& outcome)
{
    return outcome.command.substr(0, outcome.command.find(' '));
}
} // namespace

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Approved:
        return "APROVADO";
    case Verdict::Failed:
        return "REPROVADO";
    case Verdict::Interrupted:
        break;
    }
    return "INTERROMPIDO";
}

RunReport RunPlan(const TestPlan& plan, const PlanValues& values, StepRunner& runner, const RunHooks& hooks)
{
    RunReport report;
    const auto stopAsked = [&] { return hooks.stopRequested && hooks.stopRequested(); };
    for (const PlanStep& step : plan.steps) {
        if (stopAsked()) {
            report.interruption = kStoppedByOperator;
            return report;
        }
        report.steps.push_back(runStep(step, values, runner, hooks));
        const StepOutcome& outcome = report.steps.back();
        if (hooks.stepEnded)
            hooks.stepEnded(outcome);
        if (!outcome.passed && !report.failing)
            report.failing = report.steps.size() - 1;
        // A step cut short by a stop or by the device going says nothing of
        // the unit, whatever it returned.
        if (runner.DeviceGone()) {
            report.interruption = kDeviceGone;
            return report;
        }
        if (stopAsked()) {
            report.interruption = kStoppedByOperator;
            return report;
        }
        if (!outcome.passed && !plan.continueOnFailure)
            break;
    }
    report.verdict = report.failing ? Verdict::Failed : Verdict::Approved;
    return report;
}

std::string StepFailureText(const StepOutcome& outcome)
{
    std::string text = "Linha " + std::to_string(outcome.line) + " " + commandName(outcome) + ": ";
    if (!outcome.expected.empty())
        return text + "esperava \"" + outcome.expected + "\", veio \"" + outcome.came + "\"";
    text += "código de saída " + std::to_string(outcome.exitCode);
    return outcome.came.empty() ? text : text + ", \"" + outcome.came + "\"";
}

std::string StepLine(const StepOutcome& outcome)
{
    const std::string took = " (" + std::to_string(outcome.took.count()) + " ms)";
    const std::string where = "Linha " + std::to_string(outcome.line) + ": " + commandName(outcome);
    if (outcome.passed)
        return "[ok] " + where + took;
    const std::string failure = StepFailureText(outcome);
    return "[falhou] " + where + took + failure.substr(failure.find(':'));
}

std::string VerdictLine(const RunReport& report)
{
    std::string line = VerdictText(report.verdict);
    if (report.verdict == Verdict::Interrupted) {
        line += ": " + report.interruption;
        if (!report.steps.empty())
            line += " (Linha " + std::to_string(report.steps.back().line) + " " + commandName(report.steps.back()) +
                    (report.interruption == kDeviceGone ? ")" : " foi o último passo)");
        else
            line += " (nenhum passo rodou)";
    } else if (report.failing) {
        line += ": " + StepFailureText(report.steps[*report.failing]);
    }
    return line;
}

} // namespace vr52lq
