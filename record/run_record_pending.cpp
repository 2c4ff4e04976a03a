// TEMPORARY STAND-IN, to be deleted when the real record of station runs
// (run_record.cpp, branch station-record) is merged: it keeps nothing, so
// that "vr52lq-cli run-plan" builds and runs on this branch alone. Delete
// this file and its line in record/CMakeLists.txt at the merge.
#include "run_record.h"

namespace vr52lq::record {

struct RunRecord::Impl {
};

RunRecord::RunRecord(RecordSettings) {}
RunRecord::~RunRecord() = default;

int64_t RunRecord::Begin(const RunStart&)
{
    return 0;
}

void RunRecord::Finish(int64_t, const RunReport&) {}

std::vector<RunSummary> RunRecord::Latest(const BatchFilter&, int64_t)
{
    return {};
}

std::vector<StepOutcome> RunRecord::Steps(int64_t)
{
    return {};
}

BatchReport RunRecord::Report(const BatchFilter&)
{
    return {};
}

std::string RunRecord::Location() const
{
    return {};
}

std::vector<std::string> BatchReportLines(const BatchReport&)
{
    return {};
}

std::vector<std::vector<std::string>> BatchReportCsvRows(const BatchReport&)
{
    return {};
}

} // namespace vr52lq::record
