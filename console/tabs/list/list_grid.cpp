/*
 * Keeps the tag list directly in the grid's cells: the helpers read, search and shift rows, and
 * the button handlers use them to move a record between the grid and the two edits. Cell texts go
 * through CellText and SetCellText, which hide whether a cell has an item yet.
 */
#include "list_grid.h"

#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

#include "list_tab.h"
#include "text/messages.h"
#include "window_services.h"

namespace list_tab {

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* cell = grid->item(row, column);
    return cell ? cell->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    // An existing item is reused, even for empty text; a missing one is created only when there is
    // text to hold, so clearing a grid that was never filled allocates nothing.
    if (QTableWidgetItem* cell = grid->item(row, column))
        cell->setText(text);
    else if (!text.isEmpty())
        grid->setItem(row, column, new QTableWidgetItem(text));
}

bool RowIsFree(const QTableWidget* grid, int row)
{
    return CellText(grid, row, kTagColumn).isEmpty() && CellText(grid, row, kDescriptionColumn).isEmpty();
}

int FindRow(const QTableWidget* grid, const QString& tag, const QString& description)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (CellText(grid, row, kTagColumn) == tag && CellText(grid, row, kDescriptionColumn) == description)
            return row;
    return -1;
}

void RemoveRow(QTableWidget* grid, int row)
{
    const int last = grid->rowCount() - 1;
    // Copying runs downwards, so each row is read before it is overwritten. Removing row 597 of
    // 600 copies 598 to 597 and 599 to 598, then clears 599; for the last row only the clearing is
    // done.
    for (int r = row; r < last; ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            SetCellText(grid, r, c, CellText(grid, r + 1, c));
    for (int c = 0; c < grid->columnCount(); ++c)
        SetCellText(grid, last, c, QString());
}

} // namespace list_tab

using namespace list_tab;

void ListTab::sgCADClick()
{
    const int row = c_.sgCAD->currentRow();
    if (row < 0)
        return;
    c_.Edit5->setText(CellText(c_.sgCAD, row, kTagColumn));
    // A longer description (from a file, or typed into the grid) is copied
    // whole, or "Excluir" could not find its row: Edit6's limit is on typing.
    const QString description = CellText(c_.sgCAD, row, kDescriptionColumn);
    // QLineEdit cuts a text set beyond its limit, so the limit goes up first: for a 20-character
    // description it rises from 13 to 20.
    c_.Edit6->setMaxLength(std::max<int>(c_.Edit6->maxLength(), static_cast<int>(description.size())));
    c_.Edit6->setText(description);
}

void ListTab::Button16Click()
{
    // The first free row from the top is used, so gaps are filled before the end. Equal records
    // are not looked for, and with both edits empty the row stays free.
    for (int row = 0; row < c_.sgCAD->rowCount(); ++row) {
        if (RowIsFree(c_.sgCAD, row)) {
            SetCellText(c_.sgCAD, row, kTagColumn, c_.Edit5->text());
            SetCellText(c_.sgCAD, row, kDescriptionColumn, c_.Edit6->text());
            return;
        }
    }
    window_.ShowMessage(vr52lq::msg::kListFull);
}

void ListTab::Button18Click()
{
    // Both texts must match exactly; of several equal records only the topmost is removed.
    const int row = FindRow(c_.sgCAD, c_.Edit5->text(), c_.Edit6->text());
    if (row < 0) {
        window_.ShowMessage(vr52lq::msg::kRecordNotFound);
        return;
    }
    RemoveRow(c_.sgCAD, row);
}

void ListTab::LIMPA_stGRID(QTableWidget* grid)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            SetCellText(grid, row, column, QString());
    console::WindowServices::ProcessMessages();
}
