/*
 * Asks the record for a batch report, shows it as text and exports it as CSV. The filter fields go
 * through Filter() to the record, and Refresh() keeps the answer in shown_, from which both the
 * text and the export are made. The export therefore matches the last report read, not a filter
 * edited since. The constructor only builds and connects the controls, so Refresh() has to be
 * called before there is anything to show.
 */
#include "station_report_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "files/text_file.h"
#include "fixed_pitch_font.h"
#include "station_parts.h"
#include "station_texts.h"
#include "text/csv_field.h"
#include "text/win1252.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"

namespace record = vr52lq::record;
using console::Named;

// The window services and the record are held by reference and must outlive the dialog.
StationReportDialog::StationReportDialog(QWidget* parent, console::WindowServices& window, StationRecord& runs,
                                         const std::string& planName)
    : QDialog(parent), window_(window), runs_(runs)
{
    setObjectName(QStringLiteral("fmRELAT"));
    setWindowTitle(QString::fromUtf8("Relatório da produção"));
    resize(720, 560);
    cbDESDE = console::NewCheckBox(this, "cbDESDE", "Desde");
    cbDESDE->setChecked(true);
    deDESDE = Named(new QDateEdit(ui_hooks::currentDate(), this), "deDESDE");
    deDESDE->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    deDESDE->setCalendarPopup(true);
    lbPLANO = console::NewLabel(this, "lbPLANO", "Plano");
    edPLANO = console::NewEdit(this, "edPLANO", "", 200);
    edPLANO->setText(StationText(planName));
    btFILTRA = console::NewButton(this, "btFILTRA", "Filtrar");
    mmRELAT = Named(new QPlainTextEdit(this), "mmRELAT");
    mmRELAT->setReadOnly(true);
    mmRELAT->setFont(console::FixedPitchFont());
    btCSV = console::NewButton(this, "btCSV", "Exportar CSV");
    lbTOTAL = console::NewLabel(this, "lbTOTAL", "");

    auto* grid = new QGridLayout(this);
    grid->addWidget(cbDESDE, 0, 0);
    grid->addWidget(deDESDE, 0, 1);
    grid->addWidget(lbPLANO, 0, 2);
    grid->addWidget(edPLANO, 0, 3);
    grid->addWidget(btFILTRA, 0, 4);
    grid->addWidget(btCSV, 0, 6);
    // Column 5 holds no control; it takes the spare width and keeps the export button at the right
    // edge.
    grid->setColumnStretch(5, 1);
    grid->addWidget(mmRELAT, 1, 0, 1, 7);
    grid->addWidget(lbTOTAL, 2, 0, 1, 7);

    console::WindowServices::Connect(btFILTRA, [this] { Refresh(); });
    console::WindowServices::Connect(btCSV, [this] { btCSVClick(); });
    // The box is ticked before this connection is made, which agrees with the date field starting
    // enabled; from here on the two change together.
    connect(cbDESDE, &QCheckBox::toggled, deDESDE, &QWidget::setEnabled);
}

record::BatchFilter StationReportDialog::Filter() const
{
    record::BatchFilter filter;
    // Unticked, "since" keeps its initial value and no day is sent. No station is set either,
    // unlike the counts in the station window.
    if (cbDESDE->isChecked())
        filter.since = deDESDE->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    filter.planName = edPLANO->text().trimmed().toUtf8().toStdString();
    return filter;
}

bool StationReportDialog::Refresh()
{
    try {
        // shown_ is assigned only when Report returns. If it throws, the old report stays both on
        // screen and in shown_, so an export still matches what is displayed.
        shown_ = runs_.Report(Filter());
    } catch (const std::exception& e) {
        window_.ShowMessage(StationText(e.what()));
        return false;
    }
    mmRELAT->clear();
    for (const std::string& line : record::BatchReportLines(shown_))
        mmRELAT->appendPlainText(StationText(line));
    // The line names the file of an earlier export, which no longer goes with the report now
    // shown.
    lbTOTAL->clear();
    return true;
}

// The report shown, whole or not at all, as every spreadsheet file the
// terminal writes: Windows-1252, ";" between fields.
void StationReportDialog::btCSVClick()
{
    QString path = ui_hooks::saveCsvFileName();
    if (path.isEmpty())
        return;
    // "lote" becomes "lote.csv", while "LOTE.CSV" is left as typed.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // Every row is converted in memory before the file is written, so an error while converting
    // leaves the chosen file untouched.
    std::vector<vr52lq::Win1252Text> lines;
    for (const std::vector<std::string>& row : record::BatchReportCsvRows(shown_)) {
        std::vector<std::string> fields;
        for (const std::string& field : row)
            fields.push_back(vr52lq::Utf8ToWin1252OrQuestionMarks(field));
        lines.push_back(vr52lq::CsvLine(fields));
    }
    // A FileError goes on to the window's error box.
    vr52lq::WriteTextLines(path.toUtf8().toStdString(), lines);
    // Reached only when the write did not throw, so the label never announces an export that
    // failed.
    lbTOTAL->setText(QString::fromUtf8("Relatório exportado para %1").arg(path));
}
