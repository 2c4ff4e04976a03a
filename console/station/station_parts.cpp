// The real parts of the station: the tool's own commands as the steps, and
// the production record's runs, every call to it aside so that a record
// server slow to answer never stops the window.
#include "station_parts.h"

#include "record_error.h"
#include "record_settings.h"
#include "run_record.h"
#include "tool_steps.h"
#include "work_aside.h"

namespace record = vr52lq::record;

namespace {
// The record is opened for each call, as the serial number tab does: a
// server that comes back is used again at the next unit.
class RecordAside : public StationRecord {
public:
    explicit RecordAside(console::WindowServices& window) : window_(window) {}

    std::string Station() override { return record::RecordSettingsFromEnvironment().station; }

    int64_t Begin(const record::RunStart& start) override
    {
        int64_t id = 0;
        aside([&](record::RunRecord& runs) { id = runs.Begin(start); });
        return id;
    }

    void Finish(int64_t id, const vr52lq::RunReport& report) override
    {
        aside([&](record::RunRecord& runs) { runs.Finish(id, report); });
    }

    std::vector<record::RunSummary> Latest(const record::BatchFilter& filter, int64_t limit) override
    {
        std::vector<record::RunSummary> latest;
        aside([&](record::RunRecord& runs) { latest = runs.Latest(filter, limit); });
        return latest;
    }

    record::BatchReport Report(const record::BatchFilter& filter) override
    {
        record::BatchReport report;
        aside([&](record::RunRecord& runs) { report = runs.Report(filter); });
        return report;
    }

private:
    void aside(const std::function<void(record::RunRecord&)>& call)
    {
        const bool ran = console::RunAside(window_, [&call] {
            record::RunRecord runs(record::RecordSettingsFromEnvironment());
            call(runs);
        });
        if (!ran)
            throw record::RecordError("Registro de produção: outra operação do registro está em andamento; tente "
                                      "de novo.");
    }

    console::WindowServices& window_;
};
} // namespace

StationParts RealStationParts(console::WindowServices& window)
{
    return {.makeRunner = [] { return vr52lq::cli::MakeToolStepRunner(); },
            .check = vr52lq::cli::ToolStepCheck(),
            .record = std::make_unique<RecordAside>(window)};
}
