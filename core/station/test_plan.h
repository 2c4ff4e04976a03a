#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A test plan: the tool's own commands, one step a line, each optionally
// followed by what its output must hold.
//
//   # Teste final do leitor VR52LQ
//   nome: Teste final
//   continuar: não
//   beep
//   read-inputs            => E1: 1; E2: 0
//   profile-compare padrao.txt
//   write-serial {unidade}
//
// "#" at the start of a line or after a blank starts a comment (to the end
// of the line); a word with blanks goes in double quotes; "nome:" names the plan (else
// the file's name without its extension); "continuar: sim" runs every step
// even after one fails. The texts after "=>" are separated by ";", blanks
// around each left out. {unidade}, {operador}, {estacao} and {data} are
// replaced when the step runs (PlanValues). The file is Windows-1252 or
// UTF-8 (with or without its mark), like a tag list file; texts here are UTF-8.
namespace vr52lq {

struct PlanStep {
    int line = 0;                       // in the file, from 1
    std::string text;                   // the step as written, comment left out
    std::vector<std::string> words;     // the command and its arguments, placeholders kept
    std::vector<std::string> expected;  // what its output must hold, placeholders kept
};

struct TestPlan {
    std::string name;
    std::string hash;             // SHA-256 of the file's bytes, 64 lower-case hex digits
    bool continueOnFailure = false;
    std::vector<PlanStep> steps;  // at least one
};

// A plan refused whole, before anything is sent; `line` 0 for the file itself.
struct PlanError : std::runtime_error {
    PlanError(int line_, const std::string& reason)
        : std::runtime_error(line_ > 0 ? "Linha " + std::to_string(line_) + ": " + reason : reason), line(line_)
    {
    }
    int line;
};

// Checks one step's command and arguments as the tool would before opening
// the port (an unknown command, an option the command does not take, a
// value it refuses, a file it cannot read): the reason, or nothing when the
// step can run. May rewrite `words`, turning a relative file name into one
// relative to `planFolder`. Placeholders are checked as if replaced by a
// value of their kind.
using StepCheck = std::function<std::optional<std::string>(std::vector<std::string>& words,
                                                           const std::string& planFolder)>;

// Throws PlanError for a file that cannot be read, a line that is no step,
// a step `check` refuses, or a plan without steps.
TestPlan ReadTestPlan(const std::string& path, const StepCheck& check);
// The same from the file's bytes; `name` stands in when there is no "nome:".
TestPlan ParseTestPlan(const std::string& bytes, const std::string& name, const std::string& planFolder,
                       const StepCheck& check);

// What the placeholders stand for in one run.
struct PlanValues {
    std::string unit;         // {unidade}: the unit's code, typed or scanned
    std::string operatorName; // {operador}
    std::string station;      // {estacao}
    std::string date;         // {data}: AAAA-MM-DD, the day the run starts
};

std::string WithPlaceholders(const std::string& text, const PlanValues& values);

// The first placeholder the plan uses ("{unidade}") whose value is empty: a
// run would send the step without it, so the caller refuses the run.
std::optional<std::string> MissingPlanValue(const TestPlan& plan, const PlanValues& values);

// Before a run: each step that uses a placeholder checked again with the
// run's values in place (a unit code a step's command refuses), so that a
// value wrong for the plan is refused before anything is sent. Throws
// PlanError naming the step's line, also for a placeholder without a value.
void CheckPlanValues(const TestPlan& plan, const PlanValues& values, const StepCheck& check);

} // namespace vr52lq
