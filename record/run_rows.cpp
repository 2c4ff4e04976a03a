#include "run_rows.h"

#include <ctime>

#include "record_error.h"
#include "record_rows.h"
#include "station_clock.h"

namespace vr52lq::record {
namespace {
std::string toText(const Value& value) { return value.value_or(""); }

std::string numbered(std::vector<Value>& params, const std::string& value)
{
    params.emplace_back(value);
    return "$" + std::to_string(params.size());
}
} // namespace

const char* VerdictCode(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Approved:
        return "approved";
    case Verdict::Failed:
        return "failed";
    case Verdict::Interrupted:
        break;
    }
    return "interrupted";
}

std::string VerdictShown(const std::string& code)
{
    for (Verdict verdict : {Verdict::Approved, Verdict::Failed, Verdict::Interrupted})
        if (code == VerdictCode(verdict))
            return VerdictText(verdict);
    // A verdict of a newer program reads as the one that approves nothing.
    return code == kRunUnderWay ? "em andamento" : VerdictText(Verdict::Interrupted);
}

RunSummary RunFrom(const Row& row)
{
    RunSummary run;
    run.id = ToInt(row.at(0));
    run.unit = toText(row[1]);
    run.planName = toText(row[2]);
    run.planHash = toText(row[3]);
    run.operatorName = toText(row[4]);
    run.station = toText(row[5]);
    run.host = toText(row[6]);
    run.started = toText(row[7]);
    run.ended = toText(row[8]);
    run.verdict = VerdictShown(toText(row[9]));
    run.failingLine = static_cast<int>(ToInt(row[10]));
    run.failingCommand = toText(row[11]);
    run.expected = toText(row[12]);
    run.came = toText(row[13]);
    run.interruption = toText(row.at(14));
    return run;
}

std::string RunWhere(const BatchFilter& filter, std::vector<Value>& params)
{
    std::string where = "WHERE 1 = 1";
    if (!filter.since.empty())
        where += " AND started_local >= " + numbered(params, filter.since);
    if (!filter.planName.empty())
        where += " AND plan_name = " + numbered(params, filter.planName);
    if (!filter.station.empty())
        where += " AND station = " + numbered(params, filter.station);
    return where;
}

std::string JoinedOutput(const std::vector<std::string>& lines)
{
    std::string kept;
    for (const auto& line : lines)
        kept += line + "\n";
    return kept;
}

std::vector<std::string> SplitOutput(const std::string& kept)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = kept.find('\n'); end != std::string::npos; end = kept.find('\n', from)) {
        lines.push_back(kept.substr(from, end - from));
        from = end + 1;
    }
    if (from < kept.size())
        lines.push_back(kept.substr(from));
    return lines;
}

RecordMoment RecordNow(RecordDatabase& db)
{
    const auto rows = db.Query(std::string("SELECT ") + db.NowSeconds());
    if (rows.empty() || rows[0].empty() || !rows[0][0])
        throw RecordError("Registro de produção " + db.Location() + ": o relógio do registro não respondeu.");
    const int64_t seconds = ToInt(rows[0][0]);
    const auto when = static_cast<std::time_t>(seconds);
    return {seconds, StationTime(when, true), StationTime(when, false)};
}

} // namespace vr52lq::record
