#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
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
// spreadsheet file. The record is read again at every "Filtrar". "Liberar
// reserva" gives back the number of the chosen row when the record keeps it
// taken without knowing that a tag holds it, with the reason asked for;
// "Conferir no tag" settles a row whose outcome is unknown by reading its tag.
class RecordListDialog : public QDialog {
public:
    // The most records the list shows; the export takes every one the filter
    // lets through.
    static constexpr int kListed = 500;

    // `settle`: "Conferir no tag" on the chosen row (the tab reads the tag).
    using SettleRow = std::function<void(int32_t serial, int64_t id)>;
    RecordListDialog(QWidget* parent, console::WindowServices& window, SettleRow settle);

    QCheckBox* cbDESDE = nullptr;   // "Desde": filter by date
    QDateEdit* deDESDE = nullptr;   // the first day listed
    QLineEdit* edSERIE = nullptr;   // serial number; empty: all
    QPushButton* btFILTRA = nullptr; // "Filtrar"
    QTableWidget* sgREG = nullptr;  // one record a row
    QLabel* lbTOTAL = nullptr;      // how many are listed, or where the export went
    QPushButton* btCSV = nullptr;   // "Exportar CSV"
    QPushButton* btLIBERA = nullptr; // "Liberar reserva": enabled on a row that may be released
    QPushButton* btCONFERE = nullptr; // "Conferir no tag": enabled on a row whose outcome is unknown

    // Reads the record again with the filter; false after a message box when
    // the record could not be read, or at once while other record work is
    // under way.
    bool Refresh();
    void btCSVClick();
    void btLIBERAClick();
    void btCONFEREClick();

private:
    void buildControls();
    vr52lq::record::RecordFilter filter() const; // throws ConversionError for the serial number
    void fill(const std::vector<vr52lq::record::RecordEntry>& entries);
    const vr52lq::record::RecordEntry* chosenEntry() const; // the selected row's, or nullptr
    void chosenChanged();

    console::WindowServices& window_;
    SettleRow settle_;
    std::vector<vr52lq::record::RecordEntry> listed_; // newest first, as the rows

};
