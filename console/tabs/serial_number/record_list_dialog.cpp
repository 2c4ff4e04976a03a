#include "record_list_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "record_aside.h"
#include "record_csv.h"
#include "record_error.h"
#include "text/decimal_text.h"
#include "text_edge.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"

namespace record = vr52lq::record;
using console::Named;

namespace {
QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

RecordListDialog::RecordListDialog(QWidget* parent, console::WindowServices& window, SettleRow settle)
    : QDialog(parent), window_(window), settle_(std::move(settle))
{
    setObjectName(QStringLiteral("fmREG"));
    setWindowTitle(QString::fromUtf8("Registro de produção"));
    resize(900, 420);
    buildControls();
    console::WindowServices::Connect(btFILTRA, [this] { Refresh(); });
    console::WindowServices::Connect(btCSV, [this] { btCSVClick(); });
    console::WindowServices::Connect(btLIBERA, [this] { btLIBERAClick(); });
    console::WindowServices::Connect(btCONFERE, [this] { btCONFEREClick(); });
    connect(cbDESDE, &QCheckBox::toggled, deDESDE, &QWidget::setEnabled);
    connect(sgREG, &QTableWidget::itemSelectionChanged, this, [this] { chosenChanged(); });
}

void RecordListDialog::buildControls()
{
    cbDESDE = console::NewCheckBox(this, "cbDESDE", "Desde");
    deDESDE = Named(new QDateEdit(ui_hooks::currentDate(), this), "deDESDE");
    deDESDE->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    deDESDE->setCalendarPopup(true);
    deDESDE->setEnabled(false);
    auto* serialLabel = console::NewLabel(this, "lbSERIE", "Número de série");
    edSERIE = console::NewEdit(this, "edSERIE", "", 100);
    btFILTRA = console::NewButton(this, "btFILTRA", "Filtrar");
    btCSV = console::NewButton(this, "btCSV", "Exportar CSV");
    btLIBERA = console::NewButton(this, "btLIBERA", "Liberar reserva");
    btLIBERA->setEnabled(false);
    btCONFERE = console::NewButton(this, "btCONFERE", "Conferir no tag");
    btCONFERE->setEnabled(false);
    lbTOTAL = console::NewLabel(this, "lbTOTAL", "");

    const auto names = record::RecordFieldNames();
    sgREG = Named(new QTableWidget(0, static_cast<int>(names.size()), this), "sgREG");
    for (std::size_t column = 0; column < names.size(); ++column)
        sgREG->setHorizontalHeaderItem(static_cast<int>(column), new QTableWidgetItem(utf8(names[column])));
    sgREG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgREG->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgREG->verticalHeader()->setVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cbDESDE, 0, 0);
    grid->addWidget(deDESDE, 0, 1);
    grid->addWidget(serialLabel, 0, 2);
    grid->addWidget(edSERIE, 0, 3);
    grid->addWidget(btFILTRA, 0, 4);
    grid->addWidget(btCONFERE, 0, 6);
    grid->addWidget(btLIBERA, 0, 7);
    grid->addWidget(btCSV, 0, 8);
    grid->setColumnStretch(5, 1);
    grid->addWidget(sgREG, 1, 0, 1, 9);
    grid->addWidget(lbTOTAL, 2, 0, 1, 9);
}

record::RecordFilter RecordListDialog::filter() const
{
    record::RecordFilter chosen;
    if (cbDESDE->isChecked())
        chosen.since = deDESDE->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // StrToInt throws ConversionError on text that is no number. Refresh and btCSVClick call
    // filter() outside their try blocks, so that error passes on to their callers.
    if (const std::string serial = console::EditBytes(edSERIE); !serial.empty())
        chosen.serial = vr52lq::StrToInt(serial);
    return chosen;
}

bool RecordListDialog::Refresh()
{
    record::RecordFilter chosen = filter();
    // Only the list is limited; btCSVClick uses the filter as filter() returns it.
    chosen.limit = kListed;
    try {
        // The work run aside fills only these locals; the widgets are changed after it has
        // returned, and a refusal leaves title and rows as they were.
        std::string location;
        std::vector<record::RecordEntry> entries;
        const bool read = WithRecordAside(window_, [&](record::ProductionRecord& productionRecord) {
            location = productionRecord.Location();
            entries = productionRecord.Latest(chosen);
        });
        if (!read)
            return false;
        setWindowTitle(QString::fromUtf8("Registro de produção - ") + console::MessageText(location.c_str()));
        fill(entries);
        return true;
    } catch (const record::RecordError& e) {
        window_.ShowMessage(console::MessageText(e.what()));
        return false;
    }
}

void RecordListDialog::fill(const std::vector<record::RecordEntry>& entries)
{
    // The entries arrive oldest first and are turned round: serials 7, 8, 9 become the rows 9, 8,
    // 7.
    listed_.assign(entries.rbegin(), entries.rend());
    sgREG->setRowCount(static_cast<int>(listed_.size()));
    for (int row = 0; row < static_cast<int>(listed_.size()); ++row) {
        const auto fields = record::RecordFields(listed_[static_cast<std::size_t>(row)]);
        for (std::size_t column = 0; column < fields.size(); ++column)
            sgREG->setItem(row, static_cast<int>(column), new QTableWidgetItem(utf8(fields[column])));
    }
    sgREG->resizeColumnsToContents();
    // Reaching the limit counts as cut, since more records may exist: 499 entries show "499
    // registros", 500 show "Os últimos 500 registros".
    const bool cut = entries.size() >= static_cast<std::size_t>(kListed);
    lbTOTAL->setText(cut ? QString::fromUtf8("Os últimos %1 registros").arg(kListed)
                         : QStringLiteral("%1 registros").arg(entries.size()));
    // A refill can put another entry under a row that stays selected without any selection signal,
    // so the button is set again here.
    chosenChanged();
}

const record::RecordEntry* RecordListDialog::chosenEntry() const
{
    // Qt keeps the current cell apart from the selection, and it can remain after the selection is
    // cleared, so both are checked.
    const int row = sgREG->currentRow();
    const auto selected = sgREG->selectionModel()->selectedRows();
    if (selected.isEmpty() || row < 0 || row >= static_cast<int>(listed_.size()))
        return nullptr;
    // Points into listed_, so it is valid only until the next fill().
    return &listed_[static_cast<std::size_t>(row)];
}

void RecordListDialog::chosenChanged()
{
    const record::RecordEntry* entry = chosenEntry();
    btLIBERA->setEnabled(entry != nullptr && record::Releasable(entry->state));
    btCONFERE->setEnabled(entry != nullptr && entry->state == record::RecordState::Unknown);
}

void RecordListDialog::btCONFEREClick()
{
    const record::RecordEntry* chosen = chosenEntry();
    if (chosen == nullptr || chosen->state != record::RecordState::Unknown || !settle_)
        return;
    const record::RecordEntry entry = *chosen; // the list is filled again below
    settle_(entry.serial, entry.id);
    Refresh();
}

void RecordListDialog::btLIBERAClick()
{
    const record::RecordEntry* chosen = chosenEntry();
    // Checked here as well as on the button, because this method is public and can be called
    // without a click.
    if (chosen == nullptr || !record::Releasable(chosen->state))
        return;
    const record::RecordEntry entry = *chosen; // the list is filled again below
    const auto reason = ui_hooks::askText(
        utf8("Liberar a reserva do número de série " + std::to_string(entry.serial) + " (" +
             record::StateText(entry.state) + ", " + entry.station + " desde " + entry.localTime +
             ")? Libere só depois de conferir que nenhum tag tem este número.\n\nMotivo:"));
    if (!reason)
        return;
    const record::ReleaseRequest request{entry.serial, entry.id, reason->toUtf8().toStdString()};
    try {
        record::ReleaseResult result;
        // False means that other record work was under way: nothing was asked of the record, and
        // the list stays as it is.
        if (!WithRecordAside(window_, [&](record::ProductionRecord& productionRecord) {
                result = productionRecord.ReleaseReservation(request);
            }))
            return;
        if (result.kind != record::ReleaseResult::Kind::Released)
            window_.ShowMessage(console::MessageText(record::ReleaseRefusalText(request, result).c_str()));
    } catch (const record::RecordError& e) {
        window_.ShowMessage(console::MessageText(e.what()));
    }
    // Reached after a release, a refusal by the record and a RecordError alike, so that the rows
    // show the state the record holds now.
    Refresh();
}

void RecordListDialog::btCSVClick()
{
    const record::RecordFilter chosen = filter();
    // The dialog adds ".csv" itself, before it asks about replacing a file.
    const QString path = ui_hooks::saveCsvFileName();
    if (path.isEmpty())
        return;
    try {
        // Read and written a row at a time, aside: the whole record never
        // sits in memory. The core takes paths as UTF-8; a FileError goes on
        // to the window's error box.
        int64_t exported = 0;
        if (!WithRecordAside(window_, [&](record::ProductionRecord& productionRecord) {
                exported = record::ExportRecordCsv(path.toUtf8().toStdString(), productionRecord, chosen);
            }))
            return;
        lbTOTAL->setText(QString::fromUtf8("%1 registros exportados para %2").arg(exported).arg(path));
    } catch (const record::RecordError& e) {
        window_.ShowMessage(console::MessageText(e.what()));
    }
}
