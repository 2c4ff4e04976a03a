/*
 * Shows the outcome of a profile operation as a table in a modal dialog and can write it to a text
 * file. The constructor copies the title, summary and result, creates the widgets and has Fill
 * turn each result line into a row. Saving builds its text from those same copies and not from the
 * table cells. Both the row colour and the wording of the state column depend on the step of the
 * line.
 */
#include "profile_result_dialog.h"

#include <QBrush>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "files/text_file.h"
#include "text_edge.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"

namespace {

// Shared by the table, the cell array and the loop in Fill; a new column also needs its header
// label and its cell text.
constexpr int kColumns = 4;

bool Marked(vr52lq::ProfileStep step)
{
    using vr52lq::ProfileStep;
    // These steps get the coloured background in Fill. A step added to ProfileStep stays
    // uncoloured until it is listed here.
    return step == ProfileStep::Different || step == ProfileStep::Failed || step == ProfileStep::CheckFailed ||
           step == ProfileStep::Unanswered;
}

// Lines whose state is not said whole by the step's word: their note follows it.
bool SaysItsNote(vr52lq::ProfileStep step)
{
    // Different is marked but has no note appended, since the row already shows the profile's
    // value beside the reader's. Told is the reverse: not coloured, yet its note is shown.
    return step == vr52lq::ProfileStep::Told || (Marked(step) && step != vr52lq::ProfileStep::Different);
}

} // namespace

ProfileResultDialog::ProfileResultDialog(QWidget* parent, const QString& title, const QString& summary,
                                         const vr52lq::ProfileResult& result)
    : QDialog(parent), title_(title), summary_(summary), result_(result)
{
    setObjectName(QStringLiteral("fmPERF"));
    setWindowTitle(title);
    lbPRES = console::NewLabel(this, "lbPRES", "");
    lbPRES->setText(summary);
    lbPRES->setWordWrap(true);
    sgPERF = console::Named(new QTableWidget(0, kColumns, this), "sgPERF");
    sgPERF->setHorizontalHeaderLabels({QString::fromUtf8("Ajuste"), QString::fromUtf8("Perfil"),
                                       QString::fromUtf8("Leitor"), QString::fromUtf8("Situação")});
    sgPERF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPERF->verticalHeader()->setVisible(false);
    sgPERF->horizontalHeader()->setStretchLastSection(true);
    btPTXT = console::NewButton(this, "btPTXT", "Salvar como texto...");
    btPFEC = console::NewButton(this, "btPFEC", "Fechar");
    // Needs sgPERF with its columns set, and result_, which the initializer list has already
    // copied.
    Fill();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btPTXT);
    buttons->addStretch(1);
    buttons->addWidget(btPFEC);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPRES);
    layout->addWidget(sgPERF, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    console::WindowServices::Connect(btPTXT, [this] { btPTXTClick(); });
    connect(btPFEC, &QPushButton::clicked, this, &QDialog::accept);
}

void ProfileResultDialog::Fill()
{
    // Rows must exist before setItem, which ignores a position outside the table. A result without
    // lines leaves just the header.
    sgPERF->setRowCount(static_cast<int>(result_.lines.size()));
    for (int row = 0; row < sgPERF->rowCount(); ++row) {
        const vr52lq::ProfileLine& line = result_.lines[static_cast<std::size_t>(row)];
        // A told line (a serial number, a key not known) says its words whole.
        const QString state = SaysItsNote(line.step)
                                  ? QString::fromUtf8(vr52lq::ProfileStepText(line.step)) + QStringLiteral(": ") +
                                        QString::fromUtf8(line.note)
                                  : QString::fromUtf8(vr52lq::ProfileStepText(line.step));
        const QString cells[kColumns] = {QString::fromUtf8(line.setting), QString::fromUtf8(line.profile),
                                         QString::fromUtf8(line.reader), state};
        for (int column = 0; column < kColumns; ++column) {
            // The table takes ownership of the item in setItem, so nothing here deletes it.
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(QString::fromUtf8(vr52lq::ProfileLineText(line)));
            if (Marked(line.step))
                item->setBackground(QBrush(QColor(0xFF, 0xD8, 0xD8)));
            sgPERF->setItem(row, column, item);
        }
    }
    // Done last, when the cells have the text the widths are measured from.
    sgPERF->resizeColumnsToContents();
}

// The title, the summary and every line, as the command-line tool prints them.
void ProfileResultDialog::btPTXTClick()
{
    // An empty name means the dialog was cancelled: nothing is written and the label stays.
    const QString chosen = ui_hooks::saveFileName();
    if (chosen.isEmpty())
        return;
    const QString name = QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
    // A finished run gives the title, the summary and then the result lines; a failed one gives
    // the title and the result lines, so the failure is not written twice.
    std::vector<std::string> lines{console::ToWin1252Replacing(title_)};
    if (result_.done) // otherwise the summary is the failure, the last line
        lines.push_back(console::ToWin1252Replacing(summary_));
    for (const std::string& line : vr52lq::ProfileResultLines(result_))
        lines.push_back(console::ToWin1252Replacing(QString::fromUtf8(line)));
    // Written before the label changes, so an exception from the write leaves no message that the
    // file was saved.
    vr52lq::WriteTextLines(name.toUtf8().toStdString(), lines);
    // Built from summary_ and not from the label's text, so a second save replaces the earlier
    // path instead of adding another line.
    lbPRES->setText(summary_ + QLatin1Char('\n') + QString::fromUtf8("Resultado salvo em %1.").arg(name));
}

void ShowProfileResult(QWidget* parent, const QString& title, const QString& summary,
                       const vr52lq::ProfileResult& result)
{
    // Lives on the stack: exec holds the caller until the dialog closes, and the dialog and its
    // copies go when this returns.
    ProfileResultDialog dialog(parent, title, summary, result);
    dialog.exec();
}
