// The batch report as the tool and the window show it, and as a spreadsheet.
#include <cstdio>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "run_record.h"
#include "text/csv_field.h"
#include "text/win1252.h"

namespace vr52lq::record {
namespace {
// "83,3": the comma is the decimal mark where the report is read.
std::string percent(double fraction)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.1f", fraction * 100);
    std::string shown = text;
    for (char& c : shown)
        if (c == '.')
            c = ',';
    return shown;
}

std::string runs(int64_t count) { return std::to_string(count) + (count == 1 ? " execução" : " execuções"); }

std::string verdicts(int64_t approved, int64_t failed, int64_t interrupted)
{
    return "aprovadas " + std::to_string(approved) + ", reprovadas " + std::to_string(failed) + ", interrompidas " +
           std::to_string(interrupted);
}

std::string nameOrNone(const std::string& name) { return name.empty() ? "(sem nome)" : name; }

void addFailures(std::vector<std::string>& lines, const char* title, const std::vector<Count>& counts)
{
    lines.emplace_back(title);
    if (counts.empty())
        lines.emplace_back("  (nenhuma)");
    for (const auto& count : counts)
        lines.push_back("  " + std::to_string(count.runs) + "  " + nameOrNone(count.name));
}

void addCounts(std::vector<std::string>& lines, const char* title, const std::vector<Count>& counts)
{
    lines.emplace_back(title);
    for (const auto& count : counts)
        lines.push_back("  " + nameOrNone(count.name) + ": " + runs(count.runs) + "; " +
                        verdicts(count.approved, count.failed, count.interrupted));
}

std::vector<std::string> csvRow(const char* section, const Count& count)
{
    return {section,
            count.name,
            std::to_string(count.runs),
            std::to_string(count.approved),
            std::to_string(count.failed),
            std::to_string(count.interrupted)};
}

void addCsvRows(std::vector<std::vector<std::string>>& rows, const char* section, const std::vector<Count>& counts)
{
    for (const auto& count : counts)
        rows.push_back(csvRow(section, count));
}
} // namespace

std::vector<std::string> BatchReportLines(const BatchReport& report)
{
    std::vector<std::string> lines;
    if (report.runs == 0)
        lines.emplace_back("Nenhuma execução terminada.");
    else
        lines.push_back("Unidades: " + std::to_string(report.units) + "; " +
                        (report.runs == report.units ? "" : runs(report.runs) + ": ") +
                        verdicts(report.approved, report.failed, report.interrupted) +
                        "; rendimento na primeira passagem: " + percent(report.firstPassYield) + " %");
    if (report.underWay > 0)
        lines.push_back("Em andamento: " + runs(report.underWay));
    if (report.runs == 0)
        return lines;
    addFailures(lines, "Falhas por passo:", report.failuresByStep);
    addFailures(lines, "Falhas por motivo:", report.failuresByReason);
    addCounts(lines, "Por operador:", report.byOperator);
    addCounts(lines, "Por estação:", report.byStation);
    return lines;
}

std::vector<std::vector<std::string>> BatchReportCsvRows(const BatchReport& report)
{
    std::vector<std::vector<std::string>> rows{
        {"Seção", "Nome", "Execuções", "Aprovadas", "Reprovadas", "Interrompidas"},
        csvRow("Total", {"", report.runs, report.approved, report.failed, report.interrupted}),
        {"Unidades", "", std::to_string(report.units), "", "", ""},
        {"Rendimento na primeira passagem (%)", "", percent(report.firstPassYield), "", "", ""},
        {"Em andamento", "", std::to_string(report.underWay), "", "", ""},
    };
    addCsvRows(rows, "Falhas por passo", report.failuresByStep);
    addCsvRows(rows, "Falhas por motivo", report.failuresByReason);
    addCsvRows(rows, "Por operador", report.byOperator);
    addCsvRows(rows, "Por estação", report.byStation);
    return rows;
}

std::vector<std::string> BatchReportCsvLines(const BatchReport& report)
{
    std::vector<std::string> lines;
    for (const auto& row : BatchReportCsvRows(report)) {
        std::vector<std::string> fields;
        for (const auto& field : row)
            fields.push_back(Utf8ToWin1252OrQuestionMarks(field));
        lines.push_back(CsvLine(fields));
    }
    return lines;
}

void ExportBatchReportCsv(const std::string& path, const BatchReport& report)
{
    WriteTextLines(path, BatchReportCsvLines(report));
}

} // namespace vr52lq::record
