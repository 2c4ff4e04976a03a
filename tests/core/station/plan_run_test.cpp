#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "station/plan_run.h"

using namespace vr52lq;

namespace {
// Answers each command with the lines and exit code set for it; a command
// may take the device away or ask for a stop as it runs.
class ScriptedRunner : public StepRunner {
public:
    struct Answer {
        int code = 0;
        std::vector<std::string> lines;
        bool losesDevice = false;
        bool stopsRun = false;
    };
    std::map<std::string, Answer> answers;
    std::vector<std::string> ran;
    bool gone = false;
    bool stop = false;

    int Run(const std::vector<std::string>& words, std::vector<std::string>& output) override
    {
        std::string command;
        for (const auto& word : words)
            command += (command.empty() ? "" : " ") + word;
        ran.push_back(command);
        const Answer& answer = answers[words[0]];
        output = answer.lines;
        gone = gone || answer.losesDevice;
        stop = stop || answer.stopsRun;
        return answer.code;
    }
    bool DeviceGone() const override { return gone; }
};

PlanStep step(int line, std::vector<std::string> words, std::vector<std::string> expected = {})
{
    return {line, "", std::move(words), std::move(expected)};
}

TestPlan plan(bool continueOnFailure = false)
{
    TestPlan p;
    p.name = "Teste";
    p.continueOnFailure = continueOnFailure;
    p.steps = {step(3, {"beep"}), step(4, {"read-inputs"}, {"E1: 1", "E2: 0"}),
               step(5, {"write-serial", "{unidade}"}), step(6, {"read-serial"}, {"{unidade}"})};
    return p;
}

const PlanValues kValues{"4321", "Ana", "Linha 2", "2026-12-31"};

RunReport run(ScriptedRunner& runner, const TestPlan& p = plan())
{
    return RunPlan(p, kValues, runner, {.stopRequested = [&] { return runner.stop; }, .stepStarting = nullptr,
                                        .stepEnded = nullptr});
}

ScriptedRunner goodUnit()
{
    ScriptedRunner runner;
    runner.answers["read-inputs"] = {0, {"E1: 1", "E2: 0", "E3: 0", "Tempo: 1 mS"}};
    runner.answers["read-serial"] = {0, {"Leitura concluída!: 4321", "Tempo: 0 mS"}};
    return runner;
}
} // namespace

TEST(RunPlan, ApprovesWhenEveryStepSucceedsWithWhatItMustHold)
{
    ScriptedRunner runner = goodUnit();
    const RunReport report = run(runner);
    EXPECT_EQ(report.verdict, Verdict::Approved);
    EXPECT_EQ(VerdictLine(report), "APROVADO");
    ASSERT_EQ(report.steps.size(), 4u);
    EXPECT_EQ(runner.ran[2], "write-serial 4321"); // placeholders replaced before it runs
    EXPECT_EQ(report.steps[1].output.size(), 4u);
    EXPECT_EQ(StepLine(report.steps[0]).substr(0, 19), "[ok] Linha 3: beep ");
}

TEST(RunPlan, StopsAtTheFirstFailingStepNamingWhatWasExpectedAndWhatCame)
{
    ScriptedRunner runner = goodUnit();
    runner.answers["read-inputs"].lines[1] = "E2: 1";
    const RunReport report = run(runner);
    EXPECT_EQ(report.verdict, Verdict::Failed);
    ASSERT_EQ(report.steps.size(), 2u);
    ASSERT_EQ(report.failing, 1u);
    EXPECT_EQ(report.steps[1].expected, "E2: 0");
    EXPECT_EQ(report.steps[1].came, "E2: 1");
    EXPECT_EQ(VerdictLine(report), "REPROVADO: Linha 4 read-inputs: esperava \"E2: 0\", veio \"E2: 1\"");
}

TEST(RunPlan, AFailingExitCodeFailsTheStepWhateverItPrinted)
{
    ScriptedRunner runner = goodUnit();
    runner.answers["write-serial"] = {1, {"Erro de comunicação!! byERR = 04"}};
    const RunReport report = run(runner);
    EXPECT_EQ(VerdictLine(report),
              "REPROVADO: Linha 5 write-serial: código de saída 1, \"Erro de comunicação!! byERR = 04\"");
}

TEST(RunPlan, GoesOnAfterAFailureWhenThePlanContinuesAndNamesTheFirst)
{
    ScriptedRunner runner = goodUnit();
    runner.answers["beep"] = {1, {}};
    runner.answers["read-serial"].lines[0] = "Leitura concluída!: 1";
    const RunReport report = run(runner, plan(true));
    EXPECT_EQ(report.verdict, Verdict::Failed);
    EXPECT_EQ(report.steps.size(), 4u);
    EXPECT_EQ(report.failing, 0u);
    EXPECT_FALSE(report.steps[3].passed);
    EXPECT_EQ(report.steps[3].came, "Leitura concluída!: 1 | Tempo: 0 mS");
}

// However the steps went, a stop or a device gone leaves no verdict on the unit.
TEST(RunPlan, AnInterruptedRunIsNeverApproved)
{
    const struct {
        const char* command;
        ScriptedRunner::Answer answer;
        std::size_t ran;
        const char* verdict;
    } cases[] = {
        {"beep", {0, {}, false, true}, 1, "INTERROMPIDO: parado pelo operador (Linha 3 beep foi o último passo)"},
        {"read-serial", {0, {"4321"}, false, true}, 4, "INTERROMPIDO: parado pelo operador (Linha 6 read-serial foi o último passo)"},
        {"write-serial", {1, {"O dispositivo sumiu."}, true, false}, 3, "INTERROMPIDO: o dispositivo sumiu (Linha 5 write-serial)"},
        {"read-serial", {0, {"4321"}, true, false}, 4, "INTERROMPIDO: o dispositivo sumiu (Linha 6 read-serial)"},
    };
    for (const auto& c : cases) {
        ScriptedRunner runner = goodUnit();
        runner.answers[c.command] = c.answer;
        const RunReport report = run(runner, plan(true));
        EXPECT_EQ(report.verdict, Verdict::Interrupted) << c.verdict;
        EXPECT_EQ(report.steps.size(), c.ran) << c.verdict;
        EXPECT_EQ(VerdictLine(report), c.verdict);
    }
    ScriptedRunner before = goodUnit();
    before.stop = true;
    const RunReport none = run(before);
    EXPECT_EQ(none.verdict, Verdict::Interrupted);
    EXPECT_TRUE(before.ran.empty());
    EXPECT_EQ(VerdictLine(none), "INTERROMPIDO: parado pelo operador (nenhum passo rodou)");
}
