#pragma once
// Station runs for the record tests, against whatever record the environment
// names (the local file or a server): a batch of runs with known counts, and
// runs made up with the steps a plan would give.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run_record.h"

namespace vr52lq::record {
inline std::ostream& operator<<(std::ostream& out, const Count& count)
{
    return out << "{" << count.name << ": " << count.runs << ", " << count.approved << ", " << count.failed << ", "
               << count.interrupted << "}";
}
} // namespace vr52lq::record

namespace run_scenarios {

using namespace vr52lq;
using namespace vr52lq::record;

inline RecordSettings stationSettings(const std::string& station)
{
    RecordSettings chosen = RecordSettingsFromEnvironment();
    chosen.station = station;
    return chosen;
}

inline StepOutcome step(int line, const std::string& command, bool passed, int exitCode = 0,
                        std::vector<std::string> output = {}, const std::string& expected = "")
{
    return {line, command, passed, exitCode, std::move(output), expected, {}, std::chrono::milliseconds(40 + line)};
}

// A run of "beep" (line 3), then "read-inputs" (line 5), then "read-tag"
// (line 7); a failure stops it there.
struct MadeUpRun {
    const char* unit;
    const char* plan;
    const char* operatorName;
    const char* station;
    Verdict verdict;
    int failingLine = 0; // 5: an input read 0; 7: read-tag found no tag
};

inline RunReport reportOf(const MadeUpRun& run)
{
    RunReport report;
    report.verdict = run.verdict;
    report.steps.push_back(step(3, "beep", true));
    if (run.verdict == Verdict::Interrupted) {
        report.interruption = "parado pelo operador";
        return report;
    }
    const bool inputsFail = run.failingLine == 5;
    report.steps.push_back(step(5, "read-inputs", !inputsFail, 0, {"E1: " + std::string(inputsFail ? "0" : "1"),
                                                                   "E2: 0", "E3: 0", "Relé: 0"},
                                inputsFail ? "E1: 1" : ""));
    if (inputsFail) {
        report.failing = 1;
        return report;
    }
    const bool tagFails = run.failingLine == 7;
    report.steps.push_back(step(7, "read-tag", !tagFails, tagFails ? 1 : 0,
                                {tagFails ? "Erro de comunicação!! byERR = 05" : "Hexa: 0123456789"}));
    if (tagFails)
        report.failing = 2;
    return report;
}

inline int64_t recordRun(RunRecord& record, const MadeUpRun& run)
{
    const int64_t id = record.Begin({run.unit, run.plan, std::string("hash-") + run.plan, run.operatorName});
    record.Finish(id, reportOf(run));
    return id;
}

// Eight runs of six units on two stations, and a ninth still under way.
inline const std::vector<MadeUpRun>& batch()
{
    static const std::vector<MadeUpRun> runs{
        {"U1", "Teste final", "Ana", "Linha 1", Verdict::Approved},
        {"U2", "Teste final", "Ana", "Linha 1", Verdict::Failed, 5},
        {"U2", "Teste final", "Ana", "Linha 1", Verdict::Approved}, // retested: not a first pass
        {"U3", "Teste final", "Bruno", "Linha 2", Verdict::Failed, 5},
        {"U4", "Teste final", "Bruno", "Linha 2", Verdict::Failed, 7},
        {"U5", "Teste final", "Bruno", "Linha 2", Verdict::Interrupted},
        {"U6", "Teste rápido", "Ana", "Linha 2", Verdict::Approved},
        {"U1", "Teste final", "Ana", "Linha 1", Verdict::Approved}, // run again after a pass
    };
    return runs;
}

// Records the batch, each run from its own station, and leaves "U7" under
// way on "Linha 1" (this process keeps it so).
inline void recordBatch()
{
    std::map<std::string, std::unique_ptr<RunRecord>> stations;
    for (const char* station : {"Linha 1", "Linha 2"})
        stations[station] = std::make_unique<RunRecord>(stationSettings(station));
    for (const auto& run : batch())
        recordRun(*stations[run.station], run);
    stations["Linha 1"]->Begin({"U7", "Teste final", "hash-Teste final", "Ana"});
}

struct Expected {
    const char* what;
    BatchFilter filter;
    int64_t units, runs, approved, failed, interrupted, underWay;
    double firstPassYield;
};

// The counts of recordBatch() through each filter.
inline void checkBatchCounts(RunRecord& record)
{
    const Expected cases[] = {
        {"tudo", {}, 6, 8, 4, 3, 1, 1, 2.0 / 6},
        {"desde 2000", {"2000-01-01", "", ""}, 6, 8, 4, 3, 1, 1, 2.0 / 6},
        {"depois de hoje", {"9999-01-01", "", ""}, 0, 0, 0, 0, 0, 0, 0},
        {"Linha 2", {"", "", "Linha 2"}, 4, 4, 1, 2, 1, 0, 1.0 / 4},
        {"Teste final", {"", "Teste final", ""}, 5, 7, 3, 3, 1, 1, 1.0 / 5},
        {"Teste final na Linha 1", {"", "Teste final", "Linha 1"}, 2, 4, 3, 1, 0, 1, 1.0 / 2},
        {"plano desconhecido", {"", "Outro", ""}, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const BatchReport report = record.Report(c.filter);
        EXPECT_EQ(report.units, c.units) << c.what;
        EXPECT_EQ(report.runs, c.runs) << c.what;
        EXPECT_EQ(report.approved, c.approved) << c.what;
        EXPECT_EQ(report.failed, c.failed) << c.what;
        EXPECT_EQ(report.interrupted, c.interrupted) << c.what;
        EXPECT_EQ(report.underWay, c.underWay) << c.what;
        EXPECT_NEAR(report.firstPassYield, c.firstPassYield, 1e-9) << c.what;
    }
}

// The lists of recordBatch() counted whole.
inline void checkBatchLists(RunRecord& record)
{
    const BatchReport all = record.Report({});
    EXPECT_EQ(all.failuresByStep, (std::vector<Count>{{"Teste final, linha 5: read-inputs", 2, 0, 2, 0},
                                                      {"Teste final, linha 7: read-tag", 1, 0, 1, 0}}));
    EXPECT_EQ(all.failuresByReason,
              (std::vector<Count>{{"E1: 1", 2, 0, 2, 0}, {"código de saída 1", 1, 0, 1, 0}}));
    EXPECT_EQ(all.byOperator, (std::vector<Count>{{"Ana", 5, 4, 1, 0}, {"Bruno", 3, 0, 2, 1}}));
    EXPECT_EQ(all.byStation, (std::vector<Count>{{"Linha 1", 4, 3, 1, 0}, {"Linha 2", 4, 1, 2, 1}}));
    const BatchReport onePlan = record.Report({"", "Teste final", ""});
    ASSERT_FALSE(onePlan.failuresByStep.empty());
    EXPECT_EQ(onePlan.failuresByStep[0].name, "Linha 5: read-inputs");
}

} // namespace run_scenarios
