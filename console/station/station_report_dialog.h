#pragma once
#include <QDialog>

#include <string>

#include "run_record.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StationRecord;

namespace console {
class WindowServices;
}

// "Relatório da produção": the batch report of the station runs (units,
// verdicts, first-pass yield, failures by step and by reason, per operator
// and per station) since a day and for one plan or all, as the tool's
// "production-report" prints it, and its export to a spreadsheet file.
class StationReportDialog : public QDialog {
public:
    StationReportDialog(QWidget* parent, console::WindowServices& window, StationRecord& runs,
                        const std::string& planName);

    QCheckBox* cbDESDE = nullptr;      // "Desde": ticked, today
    QDateEdit* deDESDE = nullptr;
    QLabel* lbPLANO = nullptr;         // "Plano"
    QLineEdit* edPLANO = nullptr;      // the plan's name; empty: every plan
    QPushButton* btFILTRA = nullptr;   // "Filtrar"
    QPlainTextEdit* mmRELAT = nullptr; // the report's lines
    QPushButton* btCSV = nullptr;      // "Exportar CSV"
    QLabel* lbTOTAL = nullptr;         // where the export went

    // Reads the report again; false after a message box when the record
    // could not be read.
    bool Refresh();
    void btCSVClick();

private:
    vr52lq::record::BatchFilter Filter() const;

    console::WindowServices& window_;
    StationRecord& runs_;
    vr52lq::record::BatchReport shown_;
};
