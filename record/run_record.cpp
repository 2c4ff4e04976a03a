#include "run_record.h"

#include <chrono>
#include <thread>

#include "host/record_platform.h"
#include "record_database.h"
#include "record_error.h"
#include "record_opening.h"
#include "record_rows.h"
#include "record_schema.h"
#include "record_texts.h"
#include "run_batch_count.h"
#include "run_rows.h"
#include "run_schema.h"
#include "writes_under_way.h"

namespace vr52lq::record {
namespace {
// As a serial number's outcome: a server restarting or a connection cut
// gets this many tries, the pause before each growing.
constexpr int kFinishAttempts = 3;
constexpr std::chrono::milliseconds kFirstPause{500};
// The opening's tidying of runs left under way waits no longer than this for
// a lock: it can wait for the next opening.
constexpr std::chrono::milliseconds kTidyingLockWait{500};

const char* const kLeftUnderWay = "o programa parou antes de registrar o resultado";

// A run's texts are listed a run a line: a line break would split it.
void refuseControlCharacters(const RunStart& start)
{
    const std::pair<const char*, const std::string*> texts[] = {
        {"o código da unidade", &start.unit}, {"o nome do plano", &start.planName},
        {"o nome do operador", &start.operatorName}};
    for (const auto& [what, text] : texts)
        if (HasControlCharacter(*text))
            throw RecordError(std::string("Registro de produção: ") + what + " tem um caractere de controle.");
}

std::string joinedOutput(const std::vector<std::string>& lines);

// What came in place of the expectation, as the run named it; else the
// step's whole output.
std::string cameOf(const StepOutcome& step)
{
    return step.came.empty() ? joinedOutput(step.output) : step.came;
}

std::string joinedOutput(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

// The command's name: what the failures are counted by, whatever the unit.
std::string commandName(const std::string& command)
{
    return command.substr(0, command.find(' '));
}

std::string failureReason(const StepOutcome& step)
{
    return step.expected.empty() ? "código de saída " + std::to_string(step.exitCode) : step.expected;
}
} // namespace

struct RunRecord::Impl {
    RecordSettings settings;
    std::string host = platform::MachineName();
    std::unique_ptr<RecordDatabase> db;
    bool tables = false; // false: an older record this station may only read
    std::string cannotKeep; // why the tables of runs could not be made

    // Runs and serial numbers are numbered apart: their ids are told apart here.
    std::string underWayKey() const { return db->Location() + " (execuções)"; }

    bool leftOver(int64_t id, int64_t pid) const
    {
        if (pid == platform::CurrentProcessId())
            return !WriteUnderWay(underWayKey(), id);
        return platform::ProcessGone(pid);
    }

    void settleLeftovers();
    void finishOnce(int64_t id, const RunReport& report);
    void keptBefore(int64_t id, const RunReport& report);
};

RunRecord::RunRecord(RecordSettings settings) : impl_(std::make_unique<Impl>())
{
    impl_->settings = std::move(settings);
    impl_->db = OpenRecordDatabase(impl_->settings);
    // A file only ever holds a record made through OpenRecordFile; a server's
    // database gets its tables on first use.
    EnsureRecordSchema(*impl_->db, !impl_->settings.url.empty());
    try {
        impl_->tables = EnsureRunSchema(*impl_->db);
    } catch (const ServerSilent&) {
        throw;
    } catch (const RecordError& e) {
        // A server's role that may only read: the record is read as ever,
        // and a run is refused with the reason.
        if (impl_->db->HasTable("station_run"))
            throw;
        impl_->cannotKeep = e.what();
    }
    impl_->settleLeftovers();
}

RunRecord::~RunRecord() = default;

std::string RunRecord::Location() const { return impl_->db->Location(); }

bool RunRecord::ReadOnly() const { return impl_->db->ReadOnly(); }

// Runs of this machine whose processes are gone, or that this process gave
// up on, will never end: they are interrupted as soon as a station here
// opens the record. One that may not write leaves them for the next.
void RunRecord::Impl::settleLeftovers()
{
    if (!tables || db->ReadOnly() || host.empty())
        return;
    db->SetLockWait(kTidyingLockWait);
    try {
        const auto rows = db->Query("SELECT id, pid FROM station_run WHERE verdict = $1 AND host = $2",
                                    {kRunUnderWay, host});
        for (const auto& row : rows) {
            const int64_t id = ToInt(row.at(0));
            if (!leftOver(id, ToInt(row.at(1))))
                continue;
            Transaction transaction(*db);
            db->Query("UPDATE station_run SET verdict = $2, interruption = $3 WHERE id = $1 AND verdict = $4",
                      {std::to_string(id), VerdictCode(Verdict::Interrupted), kLeftUnderWay, kRunUnderWay});
            transaction.Commit();
        }
    } catch (const ServerSilent&) {
        throw; // the connection is gone: nothing more can be asked of it
    } catch (const RecordError&) {
        // Opening still reads the record; these wait for the next opening.
    }
    db->SetLockWait(std::nullopt);
}

int64_t RunRecord::Begin(const RunStart& start)
{
    RecordDatabase& db = *impl_->db;
    if (!impl_->cannotKeep.empty())
        throw RecordError(impl_->cannotKeep + " A execução não pode ser registrada.");
    if (db.ReadOnly() || !impl_->tables)
        throw RecordError("Registro de produção " + Location() +
                          ": só pode ser lido nesta estação (sem permissão de escrita); a execução não pode ser "
                          "registrada.");
    refuseControlCharacters(start);
    const RecordMoment now = RecordNow(db);
    Transaction transaction(db);
    const auto rows = db.Query(
        "INSERT INTO station_run (unit, plan_name, plan_hash, operator_name, station, host, pid, started_seconds, "
        "started_time, started_local, verdict) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id",
        {start.unit, start.planName, start.planHash, start.operatorName, impl_->settings.station, impl_->host,
         std::to_string(platform::CurrentProcessId()), std::to_string(now.seconds), now.utc, now.local,
         kRunUnderWay});
    transaction.Commit();
    const int64_t id = ToInt(rows.at(0).at(0));
    WriteBegan(impl_->underWayKey(), id);
    return id;
}

void RunRecord::Finish(int64_t id, const RunReport& report)
{
    for (int attempt = 1;; ++attempt) {
        try {
            impl_->finishOnce(id, report);
            WriteEnded(impl_->underWayKey(), id);
            return;
        } catch (const RecordError& e) {
            if (attempt == kFinishAttempts) {
                WriteEnded(impl_->underWayKey(), id);
                throw RecordError(std::string(e.what()) + " O resultado desta execução (" +
                                  VerdictText(report.verdict) + ") não ficou no registro: ela fica em andamento "
                                  "e passa a INTERROMPIDO quando o registro for aberto de novo nesta máquina.");
            }
        }
        std::this_thread::sleep_for(kFirstPause * (1 << (attempt - 1)));
        try {
            impl_->db->Reconnect();
        } catch (const RecordError&) {
            // The next try says why.
        }
    }
}

// The run and every step in one transaction: a try that fails leaves the
// run as it was, under way, with no step of it.
void RunRecord::Impl::finishOnce(int64_t id, const RunReport& report)
{
    const RecordMoment now = RecordNow(*db);
    const bool failed = report.failing && *report.failing < report.steps.size();
    const StepOutcome failing = failed ? report.steps[*report.failing] : StepOutcome{};
    Transaction transaction(*db);
    const auto finished = db->Query(
        "UPDATE station_run SET verdict = $2, ended_seconds = $3, ended_time = $4, ended_local = $5, "
        "failing_line = $6, failing_command = $7, failing_step = $8, expected = $9, came = $10, reason = $11, "
        "interruption = $12 WHERE id = $1 AND verdict = $13 RETURNING id",
        {std::to_string(id), VerdictCode(report.verdict), std::to_string(now.seconds), now.utc, now.local,
         std::to_string(failed ? failing.line : 0), failing.command, commandName(failing.command),
         failing.expected, failed ? cameOf(failing) : "", failed ? failureReason(failing) : "",
         report.verdict == Verdict::Interrupted ? report.interruption : "", kRunUnderWay});
    if (finished.empty()) {
        transaction.Commit();
        keptBefore(id, report);
        return;
    }
    for (std::size_t i = 0; i < report.steps.size(); ++i) {
        const StepOutcome& step = report.steps[i];
        db->Query("INSERT INTO station_run_step (run_id, step_index, line, command, passed, exit_code, expected, "
                  "output, took_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                  {std::to_string(id), std::to_string(i), std::to_string(step.line), step.command,
                   step.passed ? "1" : "0", std::to_string(step.exitCode), step.expected, JoinedOutput(step.output),
                   std::to_string(step.took.count())});
    }
    transaction.Commit();
}

// A try whose commit went through although its answer was lost is
// recognised by the next one; anything else is said.
void RunRecord::Impl::keptBefore(int64_t id, const RunReport& report)
{
    const auto rows = db->Query("SELECT verdict, (SELECT COUNT(*) FROM station_run_step WHERE run_id = $1) "
                                "FROM station_run WHERE id = $1",
                                {std::to_string(id)});
    if (rows.empty())
        throw RecordError("Registro de produção " + db->Location() + ": a execução " + std::to_string(id) +
                          " não existe no registro.");
    const std::string verdict = rows[0].at(0).value_or("");
    if (verdict == VerdictCode(report.verdict) && ToInt(rows[0].at(1)) == static_cast<int64_t>(report.steps.size()))
        return;
    throw RecordError("Registro de produção " + db->Location() + ": a execução " + std::to_string(id) +
                      " já não estava em andamento (" + VerdictShown(verdict) + ").");
}

std::vector<RunSummary> RunRecord::Latest(const BatchFilter& filter, int64_t limit)
{
    std::vector<RunSummary> runs;
    if (!impl_->tables)
        return runs;
    std::vector<Value> params;
    const std::string where = RunWhere(filter, params);
    std::string sql = std::string("SELECT ") + kRunColumns + " FROM station_run " + where + " ORDER BY id";
    if (limit > 0) {
        // Only the latest are sorted back into order, never the whole record.
        params.emplace_back(std::to_string(limit));
        sql = std::string("SELECT * FROM (SELECT ") + kRunColumns + " FROM station_run " + where +
              " ORDER BY id DESC LIMIT CAST($" + std::to_string(params.size()) +
              " AS BIGINT)) AS latest ORDER BY id";
    }
    impl_->db->QueryEach(sql, params, [&runs](const Row& row) {
        runs.push_back(RunFrom(row));
        return true;
    });
    return runs;
}

std::vector<StepOutcome> RunRecord::Steps(int64_t id)
{
    std::vector<StepOutcome> steps;
    if (!impl_->tables)
        return steps;
    impl_->db->QueryEach(
        "SELECT line, command, passed, exit_code, expected, output, took_ms FROM station_run_step "
        "WHERE run_id = $1 ORDER BY step_index",
        {std::to_string(id)}, [&steps](const Row& row) {
            StepOutcome step;
            step.line = static_cast<int>(ToInt(row.at(0)));
            step.command = row[1].value_or("");
            step.passed = ToInt(row[2]) != 0;
            step.exitCode = static_cast<int>(ToInt(row[3]));
            step.expected = row[4].value_or("");
            step.output = SplitOutput(row[5].value_or(""));
            step.took = std::chrono::milliseconds(ToInt(row.at(6)));
            steps.push_back(std::move(step));
            return true;
        });
    return steps;
}

BatchReport RunRecord::Report(const BatchFilter& filter)
{
    return impl_->tables ? CountBatch(*impl_->db, filter) : BatchReport{};
}

} // namespace vr52lq::record
