// What the record keeps of the station: each run's outcome, today's counts
// for this station, its last runs, and the batch report.
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

#include "run_record.h"
#include "station_report_dialog.h"
#include "station_texts.h"
#include "station_window.h"
#include "ui_hooks.h"
#include "window_services.h"

namespace record = vr52lq::record;

namespace {
constexpr int64_t kLastRuns = 20;

// Same year-month-day text that the report dialog's Filter() puts in "since", so both queries mean
// a day in the same form.
QString today()
{
    return ui_hooks::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// A run whose outcome could not be kept is said so: the unit must be run
// again, or its verdict noted by hand.
void StationWindow::RecordOutcome()
{
    // No id means that Begin gave none or that the outcome was already handed over, so there is no
    // run to finish.
    if (!recordId_)
        return;
    const int64_t id = *recordId_;
    // Cleared before Finish is tried, so an id is handed over at most once even when Finish
    // throws.
    recordId_.reset();
    try {
        parts_.record->Finish(id, report_);
    } catch (const std::exception& e) {
        // Both values go into one arg() call, so a unit code that itself contains "%2" is not
        // substituted again; the error text is appended afterwards for the same reason.
        window_.ShowMessage(QString::fromUtf8("O resultado da unidade %1 (%2) não ficou no registro de produção: ")
                                .arg(StationText(values_.unit), QString::fromUtf8(vr52lq::VerdictText(report_.verdict))) +
                            StationText(e.what()));
    }
}

// Fills the counts first, then the table. An exception from either query ends in lbHoje: when
// Latest throws, the counts just written are replaced by the message and the table keeps its
// earlier rows.
void StationWindow::RefreshHistory()
{
    try {
        const std::string station = parts_.record->Station();
        const record::BatchReport counts =
            parts_.record->Report({.since = today().toStdString(), .planName = {}, .station = station});
        QString line = QString::fromUtf8("Hoje nesta estação (%1): %2 aprovadas, %3 reprovadas")
                           .arg(StationText(station))
                           .arg(counts.approved)
                           .arg(counts.failed);
        if (counts.interrupted > 0)
            line += QString::fromUtf8(", %1 interrompidas").arg(counts.interrupted);
        lbHoje->setText(line);

        std::vector<record::RunSummary> latest =
            parts_.record->Latest({.since = {}, .planName = {}, .station = station}, kLastRuns);
        // Sorted here so that the order shown does not depend on the order Latest returns: ids 7,
        // 9, 8 are shown as 9, 8, 7.
        std::sort(latest.begin(), latest.end(),
                  [](const record::RunSummary& a, const record::RunSummary& b) { return a.id > b.id; });
        sgUltimas->setRowCount(static_cast<int>(latest.size()));
        for (int row = 0; row < static_cast<int>(latest.size()); ++row) {
            const record::RunSummary& run = latest[static_cast<std::size_t>(row)];
            const std::string failing =
                run.failingLine > 0 ? "Linha " + std::to_string(run.failingLine) + ": " + run.failingCommand : "";
            const std::string fields[] = {run.started, run.unit, run.verdict, run.operatorName, failing};
            for (int column = 0; column < 5; ++column)
                sgUltimas->setItem(row, column, new QTableWidgetItem(StationText(fields[column])));
        }
        sgUltimas->resizeColumnsToContents();
    } catch (const std::exception& e) {
        lbHoje->setText(StationText(e.what()));
    }
}

void StationWindow::btRelatorioClick()
{
    // Built at the first click and reused while it exists. The plan's name only fills the field at
    // creation, so later clicks keep the filter the user left there.
    if (!reportDialog_)
        reportDialog_ = new StationReportDialog(this, window_, *parts_.record, plan_.name);
    auto* dialog = static_cast<StationReportDialog*>(reportDialog_.data());
    // Refresh has already shown its message box on failure, so nothing more is said and the dialog
    // is not brought up.
    if (!dialog->Refresh())
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
