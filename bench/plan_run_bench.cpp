// A 10-step test plan against the simulated reader pacing its bytes at
// 19200 bit/s. Prints, as medians of a few rounds:
// - in one process (RunPlan on the tool's steps, the port opened once): the
//   whole run, the sum of its steps' own times, and what the run costs beyond
//   them per step;
// - "vr52lq-cli run-plan" as a whole process, from start to exit;
// - the same ten commands as ten calls of the tool, each opening and closing
//   the port, from start to exit;
// - the line time of the request bytes alone (ten bits a byte).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "child_usage.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "simulated_reader.h"
#include "station/plan_run.h"
#include "station/test_plan.h"
#include "tool_steps.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;

const std::vector<std::string> kSteps = {
    "beep",          "read-inputs => E1: 1", "read-tag => Hexa: 0123456789", "read-facility => $3C",
    "read-serial",   "read-protocol",        "read-head",                    "read-timeout",
    "read-supply-delay", "pulse-relay 100",
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Times each step finer than the run's own milliseconds.
class TimedRunner : public vr52lq::StepRunner {
public:
    explicit TimedRunner(vr52lq::StepRunner& inner) : inner_(inner) {}
    int Run(const std::vector<std::string>& words, std::vector<std::string>& output) override
    {
        const auto start = Clock::now();
        const int code = inner_.Run(words, output);
        stepsMs += msSince(start);
        return code;
    }
    bool DeviceGone() const override { return inner_.DeviceGone(); }
    double stepsMs = 0;

private:
    vr52lq::StepRunner& inner_;
};

struct InProcess {
    double runMs = 0, stepsMs = 0;
    bool approved = false;
};

InProcess runInProcess(const vr52lq::TestPlan& plan)
{
    InProcess result;
    const auto runner = vr52lq::cli::MakeToolStepRunner();
    TimedRunner timed(*runner);
    const auto start = Clock::now();
    if (!vr52lq::OpenPortByNumber(1))
        return result;
    const vr52lq::RunReport report = vr52lq::RunPlan(plan, {"1", "", "", "2026-12-31"}, timed);
    vr52lq::ClosePortIfOpen();
    result.runMs = msSince(start);
    result.stepsMs = timed.stepsMs;
    result.approved = report.verdict == vr52lq::Verdict::Approved;
    return result;
}

double separateCalls(const std::string& device)
{
    const auto start = Clock::now();
    for (const std::string& step : kSteps) {
        std::vector<std::string> argv = {VR52LQ_CLI_PATH, "--device", device};
        const std::string command = step.substr(0, step.find(" =>"));
        for (std::size_t from = 0; from < command.size();) {
            const std::size_t blank = command.find(' ', from);
            argv.push_back(command.substr(from, blank - from));
            from = blank == std::string::npos ? command.size() : blank + 1;
        }
        if (RunMeasured(argv).exitCode != 0)
            std::fprintf(stderr, "falhou: %s\n", command.c_str());
    }
    return msSince(start);
}
} // namespace

int main()
{
    vr52sim::SimulatedReader sim;
    sim.setTag("0123456789");
    sim.setInputs(true, false, false);
    sim.setParameter(8, {0x3C});
    sim.SetPaced(true, 19200);
    vr52lq::SetPortDevice(1, sim.DevicePath());

    const std::string planPath = "/tmp/vr52lq-plan-bench-" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream file(planPath);
        file << "nome: Bancada\n";
        for (const std::string& step : kSteps)
            file << step << "\n";
    }
    ::setenv("VR52LQ_RECORD_PATH", (planPath + ".sqlite").c_str(), 1);
    const vr52lq::TestPlan plan = vr52lq::ReadTestPlan(planPath, vr52lq::cli::ToolStepCheck());

    std::vector<double> runs, steps, processes, calls;
    for (int round = 0; round < kRounds; ++round) {
        sim.ClearLog();
        const InProcess in = runInProcess(plan);
        if (!in.approved)
            std::fprintf(stderr, "a execução na bancada não foi aprovada\n");
        runs.push_back(in.runMs);
        steps.push_back(in.stepsMs);
        processes.push_back(RunMeasured({VR52LQ_CLI_PATH, "--device", sim.DevicePath(), "run-plan", planPath}).seconds *
                            1000);
        calls.push_back(separateCalls(sim.DevicePath()));
    }
    sim.ClearLog();
    runInProcess(plan);
    const double requestLineMs = static_cast<double>(sim.ReceivedBytes().size()) * 10 * 1000 / 19200;
    const double steps10 = static_cast<double>(kSteps.size());

    std::printf("Plano de %zu passos, leitor simulado a 19200 bit/s, mediana de %d rodadas:\n", kSteps.size(),
                kRounds);
    std::printf("  RunPlan no processo (porta aberta uma vez): %8.1f ms\n", median(runs));
    std::printf("  soma dos tempos dos passos:                 %8.1f ms\n", median(steps));
    std::printf("  custo da execução além dos passos:          %8.2f ms por passo\n",
                (median(runs) - median(steps)) / steps10);
    std::printf("  vr52lq-cli run-plan, o processo inteiro:    %8.1f ms\n", median(processes));
    std::printf("  os mesmos comandos em %zu chamadas:          %8.1f ms\n", kSteps.size(), median(calls));
    std::printf("  tempo de linha só dos pedidos (%zu bytes):  %8.1f ms\n", sim.ReceivedBytes().size(), requestLineMs);
    std::remove(planPath.c_str());
    std::remove((planPath + ".sqlite").c_str());
    return 0;
}
