/*
 * Runs whole test plans through run-plan and checks the verdict on the last line of output:
 * APROVADO, REPROVADO with the failing step, or INTERROMPIDO when the run was cut short.
 * goodUnit() sets the simulator to the readings the full plan expects; a test then spoils a
 * reading, the plan itself or the connection. The plan is checked before the port is opened, and
 * the port is opened before the first step, so exit codes 64, 2 and 1 tell how far a run got.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "reader_killer.h"
#include "temp_folder.h"

using namespace std::chrono_literals;

namespace {

// The final test of a reader as a line would run it, with a list file beside
// the plan (a relative name: the tool runs from elsewhere).
const char* const kFinalTest = "# Teste final do leitor VR52LQ\n"
                               "nome: Teste final\n"
                               "beep\n"
                               "pulse-relay 250\n"
                               "read-inputs            => E1: 1; E2: 0\n"
                               "read-tag               => Hexa: 0123456789\n"
                               "read-facility          => $3C\n"
                               "upload-list lista.txt\n"
                               "write-serial {unidade}\n"
                               "read-serial            => {unidade}\n";

class CliRunPlan : public CliFixture {
protected:
    // The record path points into this test's own folder and the record URL is cleared, so values
    // inherited from the shell do not reach the tool.
    void SetUp() override
    {
        CliFixture::SetUp();
        ::setenv("VR52LQ_RECORD_PATH", folder_.path("registro.sqlite").c_str(), 1);
        ::unsetenv("VR52LQ_RECORD_URL");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool opens it. The plan names it without a folder, so it must lie beside the plan.
        std::ofstream(folder_.path("lista.txt")) << "VR52LQ\r\n0000AB*Porta 1\r\n";
        goodUnit();
    }

    // These values answer the expectations in kFinalTest: E1 at 1, E2 at 0, the tag and $3C. A
    // change on one side needs the same change on the other.
    void goodUnit()
    {
        sim().setTag("0123456789");
        sim().setInputs(true, false, true);
        sim().setParameter(8, {0x3C});
    }

    // A second call with the same name replaces the earlier plan. Binary mode keeps the line ends
    // as the test wrote them.
    std::string plan(const std::string& text, const std::string& name = "plano.txt")
    {
        std::ofstream(folder_.path(name), std::ios::binary) << text;
        return folder_.path(name);
    }

    // --unit gives {unidade} its value, so by default the plan writes serial number 4321 and
    // expects to read it back.
    CliResult runPlan(const std::string& text, std::vector<std::string> extra = {"--unit", "4321"})
    {
        std::vector<std::string> args = {"run-plan", plan(text)};
        args.insert(args.end(), extra.begin(), extra.end());
        return cli(args);
    }

    static std::string lastLine(const std::string& out)
    {
        // end leaves out a final newline, or the search would stop there and give an empty line.
        // For "a\nAPROVADO\n", end is 10, the newline before the word is at 1, and substr(2, 8)
        // gives "APROVADO". A single line has no newline before it and is taken from position 0.
        const std::size_t end = out.size() - (out.ends_with("\n") ? 1 : 0);
        const std::size_t start = out.rfind('\n', end - 1);
        return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    }

    TempFolder folder_;
};

TEST_F(CliRunPlan, ApprovesAGoodReaderWithOneLineAStep)
{
    const CliResult run = runPlan(kFinalTest);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(lastLine(run.out), "APROVADO");
    EXPECT_NE(run.out.find("[ok] Linha 5: read-inputs ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[ok] Linha 10: read-serial ("), std::string::npos) << run.out;
    // The steps' own lines are kept, not printed, when they pass.
    EXPECT_EQ(run.out.find("Tempo:"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(CliRunPlan, FailsAReaderThatDiffersNamingTheStepAndTheExpectation)
{
    // The last verdict stops at "Tempo: " because a measured time follows. It also shows that a
    // step's output lines are joined with " | " in the message.
    const struct {
        const char* what;
        std::function<void(vr52sim::SimulatedReader&)> spoil;
        const char* verdict; // the whole line, or how it starts
    } cases[] = {
        {"an input level", [](auto& reader) { reader.setInputs(false, false, true); },
         "REPROVADO: Linha 5 read-inputs: esperava \"E1: 1\", veio \"E1: 0\""},
        {"the tag", [](auto& reader) { reader.setTag("0123456788"); },
         "REPROVADO: Linha 6 read-tag: esperava \"Hexa: 0123456789\", veio \"Hexa: 0123456788 - Decimal: 591751048\""},
        {"a setting", [](auto& reader) { reader.setParameter(8, {0x3D}); },
         "REPROVADO: Linha 7 read-facility: esperava \"$3C\", veio \"Leitura concluída: $3D | Tempo: "},
    };
    for (const auto& c : cases) {
        goodUnit();
        c.spoil(sim());
        const CliResult run = runPlan(kFinalTest);
        EXPECT_EQ(run.exitCode, 1) << c.what << run.out << run.err;
        EXPECT_TRUE(lastLine(run.out).starts_with(c.verdict)) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("[falhou] Linha "), std::string::npos) << run.out;
        // Stopped there: the serial number was never written.
        EXPECT_EQ(run.out.find("write-serial"), std::string::npos) << c.what << run.out;
    }
}

TEST_F(CliRunPlan, GoesOnPastAFailureWhenThePlanSaysSo)
{
    sim().setInputs(false, false, false);
    const CliResult run = runPlan(std::string("continuar: sim\n") + kFinalTest);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("[ok] Linha 11: read-serial"), std::string::npos) << run.out;
    // The last step passed, yet the verdict still names the earlier failure.
    EXPECT_EQ(lastLine(run.out), "REPROVADO: Linha 6 read-inputs: esperava \"E1: 1\", veio \"E1: 0\"");
}

// Whatever is wrong in the plan is found before the port opens.
TEST_F(CliRunPlan, ARefusedPlanSendsNothing)
{
    // Several rows put a valid beep before the bad line. A tool that checked each step on reaching
    // it would have sent that beep, and the request list after the loop would not be empty. A
    // capture without --frames has no end of its own, so a plan cannot hold it.
    const struct {
        std::string text;
        std::vector<std::string> extra;
        const char* reason;
    } cases[] = {
        {"beep\nfaz-cafe\n", {}, "Linha 2: comando desconhecido: faz-cafe"},
        {"beep\nread-tag --loud\n", {}, "Linha 2: vr52lq-cli: argumentos inválidos para read-tag"},
        {"beep\npulse-relay 100000\n", {}, "Linha 2: vr52lq-cli: pulse-relay: MS deve ser de 0 a 99999"},
        {"write-head 84\n", {}, "Linha 1: "},
        {"upload-list nenhuma.txt\n", {}, "Linha 1: "},
        {"profile-compare nenhum.txt\n", {}, "Linha 1: "},
        {"capture --protocol 1\n", {}, "Linha 1: capture num plano precisa de --frames K"},
        {"capture --protocol 0 --frames 1\n", {}, "Linha 1: capture --protocol 0 fala a 9600 bit/s"},
        {"beep\nlist-ports\n", {}, "Linha 2: list-ports não é um passo de plano"},
        {"beep\nwrite-serial {unidade}\n", {}, "Linha 2: o plano usa {unidade} e falta o seu valor."},
        // The unit's code in place, before anything is sent.
        {"beep\nwrite-serial {unidade}\n", {"--unit", "A17"}, "Linha 2: write-serial: 'A17'"},
        {"# nada\n", {}, "o plano não tem passos"},
    };
    for (const auto& c : cases) {
        // An empty extra replaces the default --unit, which is what leaves {unidade} without a
        // value.
        const CliResult run = runPlan(c.text, c.extra);
        EXPECT_EQ(run.exitCode, 64) << c.text << run.out << run.err;
        EXPECT_TRUE(run.err.starts_with("Plano recusado; nada foi enviado ao leitor.\n")) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.text << run.err;
        EXPECT_EQ(run.out, "") << c.text;
    }
    EXPECT_TRUE(sim().Requests().empty());
    const CliResult missing = cli({"run-plan", folder_.path("nenhum-plano.txt")});
    EXPECT_EQ(missing.exitCode, 64);
    EXPECT_NE(missing.err.find("nenhum-plano.txt\": o arquivo não existe."), std::string::npos) << missing.err;
}

TEST_F(CliRunPlan, APortThatDoesNotOpenEndsWithTwoAfterTheChecks)
{
    // The plan is valid, so the run gets past the checks and the 2 comes from the port; a bad plan
    // would have given 64.
    const CliResult run = RunCli({VR52LQ_CLI_PATH, "--device", folder_.path("nenhum-dispositivo"), "run-plan",
                                  plan("beep\n")});
    EXPECT_EQ(run.exitCode, 2) << run.err;
}

// A capture stopped by Ctrl+C ends well by itself; the run is still no verdict on the unit.
TEST_F(CliRunPlan, CtrlCInterruptsTheRunAndItIsNeverApproved)
{
    CliProcess process(command({"run-plan", plan("beep\ncapture --protocol 1 --frames 1\nbeep\n")}));
    ASSERT_TRUE(process.WaitForOutput("[ok] Linha 1: beep", 10s)) << process.out << process.err;
    ASSERT_TRUE(sim().WaitForRequests(1, 5s));
    process.Interrupt();
    EXPECT_EQ(process.Finish(20s), 1) << process.out << process.err;
    EXPECT_EQ(lastLine(process.out), "INTERROMPIDO: parado pelo operador (Linha 2 capture foi o último passo)")
        << process.out;
    EXPECT_EQ(sim().Requests().size(), 1u); // the last beep never went
}

TEST_F(CliRunPlan, AReaderThatGoesAwayInterruptsTheRun)
{
    sim().setTag(std::nullopt); // the read waits for a tag that never comes
    CliProcess process(command({"run-plan", plan("continuar: sim\nbeep\nread-tag\nbeep\nbeep\n")}));
    // The beep is the first request and the read the second, so the reader goes away while
    // read-tag is waiting.
    ReaderKiller killer(sim_, ReaderKiller::AfterRequests(2));
    EXPECT_EQ(process.Finish(30s), 1) << process.out << process.err;
    EXPECT_EQ(lastLine(process.out), "INTERROMPIDO: o dispositivo sumiu (Linha 3 read-tag)") << process.out;
}

} // namespace

namespace {
// A command that opens and closes the port itself, as a step, leaves the
// run's port open for the next one.
TEST_F(CliRunPlan, ACaptureStepLeavesThePortToTheRun)
{
    CliProcess process(
        command({"run-plan", plan("capture --protocol 1 --frames 1 => Decimal: 66\nbeep\nread-inputs => E1: 1\n")}));
    // The step count appears before the capture has its frame, so it can serve as the sign to
    // start the master.
    ASSERT_TRUE(process.WaitForOutput("passo(s)", 10s)) << process.err;
    sim().StartMaster(1, "0000000042", 50, 1);
    EXPECT_EQ(process.Finish(20s), 0) << process.out << process.err;
    // Approval takes all three steps: the tag 0x42 printed as 66, then a beep and a read that need
    // the port after the capture has finished with it.
    EXPECT_EQ(lastLine(process.out), "APROVADO") << process.out;
}
} // namespace
