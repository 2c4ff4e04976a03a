/*
 * Builds the batch report from aggregate queries over station_run that share one WHERE text and
 * one parameter list. The totals and the failure lists start from the whole filter, while first
 * passes and the counts by operator and station take only runs that have ended. The totals are
 * read first because their failed count is what both failure lists are filled up to. Conditions
 * are appended with AND, so RunWhere must give a WHERE clause even for an empty filter.
 */
#include "run_batch_count.h"

#include <cctype>
#include <string>
#include <vector>

#include "record_database.h"
#include "record_rows.h"
#include "run_rows.h"

namespace vr52lq::record {
namespace {
// Failures by step or by reason beyond this many lines go into one line of
// the rest: a reason may name the unit, and the report stays readable.
constexpr int kFailureLines = 20;

// Escapes nothing, so it is fit only for the program's own verdict codes. As literals they leave
// the $n numbering of the filter's parameters untouched.
std::string quoted(const char* code) { return std::string("'") + code + "'"; }

std::string approved() { return quoted(VerdictCode(Verdict::Approved)); }
std::string failed() { return quoted(VerdictCode(Verdict::Failed)); }
std::string underWay() { return quoted(kRunUnderWay); }

// Approved, failed and interrupted runs; a verdict this program does not
// know approves nothing, so it counts as interrupted.
std::string verdictSums()
{
    // countFrom reads these three sums by position, so their order must match. A run under way
    // adds to none of them.
    return "SUM(CASE WHEN verdict = " + approved() + " THEN 1 ELSE 0 END), SUM(CASE WHEN verdict = " + failed() +
           " THEN 1 ELSE 0 END), SUM(CASE WHEN verdict NOT IN (" + approved() + ", " + failed() + ", " +
           underWay() + ") THEN 1 ELSE 0 END)";
}

// A row of name, runs, approved, failed, interrupted.
Count countFrom(const std::string& name, const Row& row, std::size_t from)
{
    // `from` is the column of the run count: 0 for the totals, 1 where a name comes first.
    return {name, ToInt(row.at(from)), ToInt(row.at(from + 1)), ToInt(row.at(from + 2)), ToInt(row.at(from + 3))};
}

void countTotals(RecordDatabase& db, const std::string& where, const std::vector<Value>& params,
                 BatchReport& report)
{
    // The first column leaves out runs under way: with 10 runs and 1 of them under way, runs is 9
    // and underWay is 1. Without GROUP BY there is one row even when nothing matches, but its sums
    // are then NULL.
    const auto rows = db.Query("SELECT SUM(CASE WHEN verdict <> " + underWay() + " THEN 1 ELSE 0 END), " +
                                   verdictSums() + ", SUM(CASE WHEN verdict = " + underWay() +
                                   " THEN 1 ELSE 0 END) FROM station_run " + where,
                               params);
    const Count totals = countFrom("", rows.at(0), 0);
    report.runs = totals.runs;
    report.approved = totals.approved;
    report.failed = totals.failed;
    report.interrupted = totals.interrupted;
    report.underWay = ToInt(rows[0].at(4));
}

// A unit's first run is its lowest id within the filter.
void countFirstPasses(RecordDatabase& db, const std::string& ended, const std::vector<Value>& params,
                      BatchReport& report)
{
    // The join fetches the verdict of that first run alone. A unit that failed in run 3 and was
    // approved in run 7 counts as a unit but not as a first pass; an interrupted first run is no
    // pass either.
    const auto rows = db.Query("SELECT COUNT(*), SUM(CASE WHEN r.verdict = " + approved() +
                                   " THEN 1 ELSE 0 END) FROM (SELECT MIN(id) AS first_id FROM station_run " + ended +
                                   " GROUP BY unit) AS firsts JOIN station_run r ON r.id = firsts.first_id",
                               params);
    report.units = ToInt(rows.at(0).at(0));
    const int64_t firstPasses = ToInt(rows[0].at(1));
    // 3 first passes in 4 units give 0.75; with no units the yield is 0 instead of a division by
    // zero.
    report.firstPassYield = report.units > 0 ? static_cast<double>(firstPasses) / report.units : 0;
}

std::vector<Count> countsBy(RecordDatabase& db, const char* column, const std::string& ended,
                            const std::vector<Value>& params)
{
    std::vector<Count> counts;
    // A column name cannot be a bound parameter, so it is spliced into the text: pass only
    // constants, never input.
    db.QueryEach(std::string("SELECT ") + column + ", COUNT(*), " + verdictSums() + " FROM station_run " + ended +
                     " GROUP BY " + column + " ORDER BY " + column,
                 params, [&counts](const Row& row) {
                     counts.push_back(countFrom(row.at(0).value_or(""), row, 1));
                     return true;
                 });
    return counts;
}

// Runs and failed are the same number here, which lets addTheRest add up `failed`.
Count failures(const std::string& name, int64_t runs) { return {name, runs, 0, runs, 0}; }

// The runs not in the lines shown, as one line.
void addTheRest(std::vector<Count>& counts, int64_t failedRuns, const char* name)
{
    int64_t shown = 0;
    for (const auto& count : counts)
        shown += count.failed;
    // With 30 failed runs and 26 in the lines shown, the last line holds 4. The comparison also
    // keeps out a line of zero or fewer.
    if (shown < failedRuns)
        counts.push_back(failures(name, failedRuns - shown));
}

std::string stepName(const std::string& plan, int64_t line, const std::string& command, bool onePlan)
{
    const std::string step = line > 0 ? "linha " + std::to_string(line) + ": " + command : "passo desconhecido";
    if (!onePlan)
        return plan + ", " + step;
    // With one plan its name is left out and the step opens the text: "Linha 12: ..." instead of
    // "plano, linha 12: ...". Both forms of `step` start with an ASCII letter, so step[0] exists
    // and one byte is enough.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(step[0]))) + step.substr(1);
}

std::vector<Count> failuresByStep(RecordDatabase& db, const std::string& where, const std::vector<Value>& params,
                                  bool onePlan)
{
    std::vector<Count> counts;
    db.QueryEach("SELECT plan_name, failing_line, failing_step, COUNT(*) FROM station_run " + where +
                     " AND verdict = " + failed() +
                     " GROUP BY plan_name, failing_line, failing_step ORDER BY COUNT(*) DESC, plan_name, "
                     "failing_line LIMIT " + std::to_string(kFailureLines),
                 params, [&counts, onePlan](const Row& row) {
                     counts.push_back(failures(stepName(row.at(0).value_or(""), ToInt(row.at(1)),
                                                        row.at(2).value_or(""), onePlan),
                                               ToInt(row.at(3))));
                     return true;
                 });
    return counts;
}

std::vector<Count> failuresByReason(RecordDatabase& db, const std::string& where, const std::vector<Value>& params)
{
    std::vector<Count> counts;
    db.QueryEach("SELECT reason, COUNT(*) FROM station_run " + where + " AND verdict = " + failed() +
                     " GROUP BY reason ORDER BY COUNT(*) DESC, reason LIMIT " + std::to_string(kFailureLines),
                 params, [&counts](const Row& row) {
                     counts.push_back(failures(row.at(0).value_or(""), ToInt(row.at(1))));
                     return true;
                 });
    return counts;
}
} // namespace

BatchReport CountBatch(RecordDatabase& db, const BatchFilter& filter)
{
    BatchReport report;
    std::vector<Value> params;
    const std::string where = RunWhere(filter, params);
    // The failure lists take `where` instead, since their own test for the failed verdict already
    // leaves out runs under way.
    const std::string ended = where + " AND verdict <> " + underWay();
    countTotals(db, where, params, report);
    countFirstPasses(db, ended, params, report);
    // A filter that names a plan makes the plan's name redundant in the lines.
    report.failuresByStep = failuresByStep(db, where, params, !filter.planName.empty());
    addTheRest(report.failuresByStep, report.failed, "outros passos");
    report.failuresByReason = failuresByReason(db, where, params);
    addTheRest(report.failuresByReason, report.failed, "outros motivos");
    report.byOperator = countsBy(db, "operator_name", ended, params);
    report.byStation = countsBy(db, "station", ended, params);
    return report;
}

} // namespace vr52lq::record
