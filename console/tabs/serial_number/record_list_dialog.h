#pragma once
#include <QDialog>

#include <string>

#include "production_record.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace console {
class WindowServices;
}

// "Registro de produção": the latest records of serial numbering, newest
// first, filtered by date and serial number, and their export to a
// spreadsheet file. The record is read again at every "Filtrar".
class RecordListDialog : public QDialog {
public:
    // The most records the list shows; the export takes every one the filter
    // lets through.
    static constexpr int kListed = 500;

    RecordListDialog(QWidget* parent, console::WindowServices& window);

    QCheckBox* cbDESDE = nullptr;   // "Desde": filter by date
    QDateEdit* deDESDE = nullptr;   // the first day listed
    QLineEdit* edSERIE = nullptr;   // serial number; empty: all
    QPushButton* btFILTRA = nullptr; // "Filtrar"
    QTableWidget* sgREG = nullptr;  // one record a row
    QLabel* lbTOTAL = nullptr;      // how many are listed, or where the export went
    QPushButton* btCSV = nullptr;   // "Exportar CSV"

    // Reads the record again with the filter; false after a message box when
    // the record could not be read, or at once while other record work is
    // under way.
    bool Refresh();
    void btCSVClick();

private:
    void buildControls();
    vr52lq::record::RecordFilter filter() const; // throws ConversionError for the serial number
    void fill(const std::vector<vr52lq::record::RecordEntry>& entries);

    console::WindowServices& window_;
};
