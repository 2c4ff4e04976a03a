// TEMPORARY STAND-INS, DELETED AT MERGE: trivial forms of the plan's reading,
// the run, the tool's steps and the record of runs, declared in
// core/station/, cli/tool_steps.h and record/run_record.h and built in
// parallel elsewhere, so that the station window builds and its tests run
// before those land. Nothing here is the real behaviour: the runner knows
// only "beep", the record keeps nothing.
#include <fstream>
#include <functional>
#include <sstream>

#include "reader/reader_commands.h"
#include "record_error.h"
#include "run_record.h"
#include "tool_steps.h"

namespace vr52lq {
namespace {
// Also drops the "\r" that getline leaves on files with Windows line ends: "  beep \r" becomes
// "beep". Text made only of blanks returns early, since there is no first character to cut from.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}
} // namespace

// Interrupted leaves the switch and shares the last return, so a value outside the three cases
// would read "INTERROMPIDO" and not pass for a verdict on the unit.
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

// Each key is replaced wherever it occurs. The search goes on after the inserted value, so a unit
// whose code contains "{unidade}" cannot make the loop endless.
std::string WithPlaceholders(const std::string& text, const PlanValues& values)
{
    std::string out = text;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{unidade}", values.unit},
                                     {"{operador}", values.operatorName},
                                     {"{estacao}", values.station},
                                     {"{data}", values.date}})
        for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
            out.replace(at, key.size(), value);
    return out;
}

// Reads line by line: "nome:" and "continuar:" set the plan's options, any other line that is not
// blank is a step. The first step refused by the check throws with its line number, so a caller
// gets a whole plan or none.
TestPlan ParseTestPlan(const std::string& bytes, const std::string& name, const std::string& planFolder,
                       const StepCheck& check)
{
    // The name passed in holds unless a "nome:" line replaces it. The hash covers the raw bytes,
    // comments and blank lines included.
    TestPlan plan{.name = name, .hash = std::to_string(std::hash<std::string>{}(bytes)), .continueOnFailure = false,
                  .steps = {}};
    std::istringstream in(bytes);
    std::string raw;
    // The count advances on skipped lines too, so the number in an error or in the step table is
    // the line's place in the file.
    for (int line = 1; std::getline(in, raw); ++line) {
        // Without a "#", find gives npos and the whole line is kept; "beep # aviso" is cut to
        // "beep". A "#" cannot be quoted, so it also ends an expected text.
        std::string text = trimmed(raw.substr(0, raw.find('#')));
        if (text.empty())
            continue;
        if (text.rfind("nome:", 0) == 0) {
            plan.name = trimmed(text.substr(5));
            continue;
        }
        // Only the exact word "sim" turns this on; "Sim" or an empty value leaves the plan
        // stopping at its first failure.
        if (text.rfind("continuar:", 0) == 0) {
            plan.continueOnFailure = trimmed(text.substr(10)) == "sim";
            continue;
        }
        PlanStep step{.line = line, .text = text, .words = {}, .expected = {}};
        // Left of the arrow are the command's words, right of it the texts expected, split at ";".
        // "beep => Beep; OK" gives the word "beep" and the expected texts "Beep" and "OK". With no
        // arrow the whole line is the command.
        const auto arrow = text.find("=>");
        std::istringstream words(text.substr(0, arrow));
        for (std::string word; words >> word;)
            step.words.push_back(word);
        if (arrow != std::string::npos) {
            std::istringstream expected(text.substr(arrow + 2));
            for (std::string part; std::getline(expected, part, ';');)
                if (!trimmed(part).empty())
                    step.expected.push_back(trimmed(part));
        }
        // The check takes the words by non-const reference and may change them, so it must run
        // before the step is copied into the plan. An empty check accepts everything.
        if (check)
            if (const auto refused = check(step.words, planFolder))
                throw PlanError(line, *refused);
        plan.steps.push_back(step);
    }
    if (plan.steps.empty())
        throw PlanError(0, "o plano não tem passos");
    return plan;
}

TestPlan ReadTestPlan(const std::string& path, const StepCheck& check)
{
    // Binary mode keeps the bytes as they are on disk, which is what the hash is taken from.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw PlanError(0, "não foi possível ler " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // "planos/a.txt" gives the name "a.txt" and the folder "planos". With no slash, npos + 1 wraps
    // to 0, so the whole path is the name and the folder is empty.
    const auto slash = path.find_last_of('/');
    return ParseTestPlan(bytes.str(), path.substr(slash + 1), path.substr(0, slash == std::string::npos ? 0 : slash),
                         check);
}

// Runs the steps in order and reports through the hooks. The verdict is set only after the loop;
// the two early returns leave it at its initial value and fill in the interruption instead.
RunReport RunPlan(const TestPlan& plan, const PlanValues& values, StepRunner& runner, const RunHooks& hooks)
{
    RunReport report;
    for (const PlanStep& step : plan.steps) {
        // Asked only between steps, so a step already under way runs to its end before a stop
        // takes effect.
        if (hooks.stopRequested && hooks.stopRequested()) {
            report.interruption = "parado pelo operador";
            return report;
        }
        std::vector<std::string> words;
        // Placeholders are filled after the line was split into words, so a unit code with a
        // space, such as "A 12", still reaches the runner as one word.
        for (const std::string& word : step.words)
            words.push_back(WithPlaceholders(word, values));
        StepOutcome outcome;
        outcome.line = step.line;
        outcome.command = joined(words);
        if (hooks.stepStarting)
            hooks.stepStarting(step, outcome.command);
        outcome.exitCode = runner.Run(words, outcome.output);
        // Tested before the outcome is judged or stored: the step during which the device went is
        // neither a failure nor in report.steps, and stepEnded is not called for it.
        if (runner.DeviceGone()) {
            report.interruption = "o dispositivo sumiu";
            return report;
        }
        // A step passes on exit code 0 with each expected text found inside some output line. Only
        // the first missing text is kept, and a non-zero exit code leaves "expected" empty, which
        // is why FailureDetail looks at the exit code first.
        outcome.passed = outcome.exitCode == 0;
        for (const std::string& expected : step.expected) {
            const std::string wanted = WithPlaceholders(expected, values);
            bool found = false;
            for (const std::string& line : outcome.output)
                found = found || line.find(wanted) != std::string::npos;
            if (outcome.passed && !found) {
                outcome.passed = false;
                outcome.expected = wanted;
            }
        }
        report.steps.push_back(outcome);
        if (hooks.stepEnded)
            hooks.stepEnded(outcome);
        // Keeps the index of the first failure, taken after the push. If the second and third of
        // three steps fail, it stays 1, even when the plan continues.
        if (!outcome.passed && !report.failing)
            report.failing = report.steps.size() - 1;
        if (!outcome.passed && !plan.continueOnFailure)
            break;
    }
    report.verdict = report.failing ? Verdict::Failed : Verdict::Approved;
    return report;
}
} // namespace vr52lq

namespace vr52lq::cli {
namespace {
class BeepOnly : public StepRunner {
public:
    int Run(const std::vector<std::string>& words, std::vector<std::string>& output) override
    {
        uint8_t err = 0;
        // The words are tested before CmdBeep, so a line such as "beep 2" sends nothing and ends
        // in exit code 1.
        if (words.size() == 1 && words[0] == "beep" && CmdBeep(err)) {
            output.push_back("Beep OK");
            return 0;
        }
        output.push_back("comando não disponível antes da fusão");
        return 1;
    }
    bool DeviceGone() const override { return false; }
};
} // namespace

std::unique_ptr<StepRunner> MakeToolStepRunner()
{
    return std::make_unique<BeepOnly>();
}

// An empty optional means accepted, so ParseTestPlan takes every step as written.
StepCheck ToolStepCheck()
{
    return [](std::vector<std::string>&, const std::string&) { return std::optional<std::string>(); };
}
} // namespace vr52lq::cli

namespace vr52lq::record {
struct RunRecord::Impl {};

RunRecord::RunRecord(RecordSettings)
{
    throw RecordError("Registro de corridas ainda não disponível nesta versão.");
}
RunRecord::~RunRecord() = default;
int64_t RunRecord::Begin(const RunStart&) { return 0; }
void RunRecord::Finish(int64_t, const RunReport&) {}
std::vector<RunSummary> RunRecord::Latest(const BatchFilter&, int64_t) { return {}; }
std::vector<StepOutcome> RunRecord::Steps(int64_t) { return {}; }
BatchReport RunRecord::Report(const BatchFilter&) { return {}; }
std::string RunRecord::Location() const { return {}; }

std::vector<std::string> BatchReportLines(const BatchReport& report)
{
    return {"Corridas: " + std::to_string(report.runs), "Aprovadas: " + std::to_string(report.approved),
            "Reprovadas: " + std::to_string(report.failed), "Interrompidas: " + std::to_string(report.interrupted)};
}

// One header row and one row of values; the two must keep the same column order.
std::vector<std::vector<std::string>> BatchReportCsvRows(const BatchReport& report)
{
    return {{"corridas", "aprovadas", "reprovadas", "interrompidas"},
            {std::to_string(report.runs), std::to_string(report.approved), std::to_string(report.failed),
             std::to_string(report.interrupted)}};
}
} // namespace vr52lq::record
