#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "station/plan_run.h"
#include "station/test_plan.h"

namespace vr52lq::record {
struct BatchFilter;
struct BatchReport;
struct RunStart;
struct RunSummary;
}
namespace console {
class WindowServices;
}

// What the station window runs on: the steps, the plan's check and the record
// of runs. The real ones (the tool's commands, the production record, each
// record call aside) are chosen in one place, RealStationParts; the tests
// give their own.

// The record of runs as the station uses it. Every call may throw
// record::RecordError (or another std::exception) with the message to show.
class StationRecord {
public:
    virtual ~StationRecord() = default;
    // This station's name, as the record keeps it.
    virtual std::string Station() = 0;
    virtual int64_t Begin(const vr52lq::record::RunStart& start) = 0;
    virtual void Finish(int64_t id, const vr52lq::RunReport& report) = 0;
    virtual std::vector<vr52lq::record::RunSummary> Latest(const vr52lq::record::BatchFilter& filter,
                                                           int64_t limit) = 0;
    virtual vr52lq::record::BatchReport Report(const vr52lq::record::BatchFilter& filter) = 0;
};

struct StationParts {
    // A runner for one run, on the port the run has opened.
    std::function<std::unique_ptr<vr52lq::StepRunner>()> makeRunner;
    vr52lq::StepCheck check;
    std::unique_ptr<StationRecord> record;
};

StationParts RealStationParts(console::WindowServices& window);
