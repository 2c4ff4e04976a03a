#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "station/test_plan.h"

// A run of a test plan on one unit: the steps in order on a port opened once,
// ending in one verdict. The window's station and "vr52lq-cli run-plan" both
// run plans through RunPlan and only show what it reports.
namespace vr52lq {

enum class Verdict { Approved, Failed, Interrupted };

// "APROVADO", "REPROVADO", "INTERROMPIDO".
const char* VerdictText(Verdict verdict);

struct StepOutcome {
    int line = 0;                     // the step's line in the plan
    std::string command;              // its words joined, placeholders replaced
    bool passed = false;
    int exitCode = 0;                 // as the tool's exit code would be
    std::vector<std::string> output;  // every line it printed, in order
    std::string expected;             // the first text after "=>" that did not come, if that failed it
    std::string came;                 // for a failed step: the output line in its place (one that names the
                                      // same thing, "E1: 0" for "E1: 1"), or the failure's first line
    std::chrono::milliseconds took{0};
};

struct RunReport {
    Verdict verdict = Verdict::Interrupted;
    std::vector<StepOutcome> steps;   // those that ran
    std::optional<std::size_t> failing; // the first failing step, an index into `steps`
    std::string interruption;         // why it was interrupted ("parado pelo operador", "o dispositivo sumiu")
};

// Runs one step's words on the open port: the lines it prints go to `output`
// in order; returns the tool's exit code for it. The commands layer gives
// the tool's own commands.
class StepRunner {
public:
    virtual ~StepRunner() = default;
    virtual int Run(const std::vector<std::string>& words, std::vector<std::string>& output) = 0;
    // The device went away or the port closed under the run: it is then
    // interrupted, never failed nor approved.
    virtual bool DeviceGone() const = 0;
};

struct RunHooks {
    // Asked before each step: true ends the run there as interrupted.
    std::function<bool()> stopRequested;
    std::function<void(const PlanStep& step, const std::string& command)> stepStarting;
    std::function<void(const StepOutcome& outcome)> stepEnded;
};

// A step passes when its exit code is 0 and its output holds every expected
// text. The run stops at the first failing step unless the plan continues on
// failure. Approved only when every step ran and passed.
RunReport RunPlan(const TestPlan& plan, const PlanValues& values, StepRunner& runner, const RunHooks& hooks = {});

// What the front ends show, the same in the window and the tool:
// "Linha 5 read-inputs: esperava \"E1: 1\", veio \"E1: 0\"" (or "código de saída 1"),
std::string StepFailureText(const StepOutcome& outcome);
// "[ok] Linha 4: read-inputs (12 ms)", "[falhou] Linha 5: read-inputs (9 ms): esperava ...",
std::string StepLine(const StepOutcome& outcome);
// "APROVADO", "REPROVADO: Linha 5 read-inputs: ...", "INTERROMPIDO: parado pelo operador ...".
std::string VerdictLine(const RunReport& report);

} // namespace vr52lq
