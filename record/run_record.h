#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "record_settings.h"
#include "station/plan_run.h"

// The record of station runs, beside the serial numbers in the same record
// (the SQLite file or the PostgreSQL database), in a table of its own
// created on first use of an older record without touching what it holds.
// The same rules as the serial numbers: a run is written whole or not at all
// (its steps with it), the record's clock dates it, and a run whose process
// died before it ended is "INTERROMPIDO" at the next opening, as an unknown
// write is today.
namespace vr52lq::record {

struct RunStart {
    std::string unit;         // the unit's code
    std::string planName;
    std::string planHash;
    std::string operatorName;
    // The station and the machine come from the record's settings.
};

struct RunSummary {
    int64_t id = 0;
    std::string unit, planName, planHash, operatorName, station, host;
    // By the record's clock, in the local time of the station that ran it,
    // "2026-12-31 14:05:09 -0300"; `ended` is empty while under way and for
    // a run interrupted at an opening.
    std::string started, ended;
    std::string verdict;          // "APROVADO", "REPROVADO", "INTERROMPIDO", or "em andamento"
    int failingLine = 0;          // 0: none
    std::string failingCommand, expected, came; // came: the failing step's output lines joined by " | "
    std::string interruption;     // why it was interrupted, for "INTERROMPIDO"
};

struct BatchFilter {
    std::string since;    // "AAAA-MM-DD", local date; empty: from the start
    std::string planName; // empty: every plan
    std::string station;  // empty: every station
};

// One line of a count: a name (a step, a reason, an operator, a station)
// and how many runs.
struct Count {
    std::string name;
    int64_t runs = 0, approved = 0, failed = 0, interrupted = 0;
    bool operator==(const Count&) const = default;
};

struct BatchReport {
    int64_t units = 0;        // distinct unit codes run
    int64_t runs = 0, approved = 0, failed = 0, interrupted = 0;
    int64_t underWay = 0;      // runs still "em andamento", counted nowhere else
    // Units approved at their first run / units, 0..1; the first run of a
    // unit is its first within the filter.
    double firstPassYield = 0;
    // Of the runs "REPROVADO", most first: by the failing step ("Linha 5:
    // read-inputs", "Teste final, linha 5: read-inputs" when the filter
    // names no plan), and by the expected text that did not come or
    // "código de saída N". The longest lists end in one line of the rest.
    std::vector<Count> failuresByStep;
    std::vector<Count> failuresByReason;
    std::vector<Count> byOperator; // by name
    std::vector<Count> byStation;
};

class RunRecord {
public:
    // Opens the record the settings name, as ProductionRecord does. Throws RecordError.
    explicit RunRecord(RecordSettings settings);
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // Kept "em andamento" before the first step runs. Throws RecordError,
    // also when the record may only be read here and for a text with a
    // control character (a line break would split the listing).
    int64_t Begin(const RunStart& start);
    // The verdict and every step's outcome, in one transaction; tries a few
    // times, connecting again, before it throws RecordError (the run then
    // stays "em andamento" and becomes "INTERROMPIDO" at a later opening).
    void Finish(int64_t id, const RunReport& report);

    // The latest `limit` runs the filter lets through (every one when
    // `limit` < 1), oldest first, those still under way included.
    std::vector<RunSummary> Latest(const BatchFilter& filter, int64_t limit);
    // A run's steps in the order they ran.
    std::vector<StepOutcome> Steps(int64_t id);
    // Counted by the database: the memory it takes does not grow with the record.
    BatchReport Report(const BatchFilter& filter);

    std::string Location() const;
    bool ReadOnly() const; // this station may only read the record

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The batch report as lines for the tool and the window, and as CSV rows
// (Windows-1252 is the caller's: these are UTF-8).
std::vector<std::string> BatchReportLines(const BatchReport& report);
std::vector<std::vector<std::string>> BatchReportCsvRows(const BatchReport& report);
// The rows as a spreadsheet opens them, like the record's own CSV
// (record_csv.h): Windows-1252, ";", without line ends.
std::vector<std::string> BatchReportCsvLines(const BatchReport& report);
// Writes the file whole or not at all; throws FileError.
void ExportBatchReportCsv(const std::string& path, const BatchReport& report);

} // namespace vr52lq::record
