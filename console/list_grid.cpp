/*
 * Keeps a list of records in sgCAD, where a record is a tag and description pair and the number of
 * rows never changes here. Button16Click writes the pair in Edit5 and Edit6 to the first free row,
 * sgCADClick copies a row back into those boxes, and Button18Click searches for the same pair. The
 * boxes are thus the key for a removal, and their text must equal the cells exactly.
 */
#include "list_grid.h"

#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

#include "messages.h"
#include "tform1.h"

namespace list_tab {

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* cell = grid->item(row, column);
    return cell ? cell->text() : QString();
}

// Empty text creates no item, so untouched cells stay null, which CellText reads as empty; a new
// item belongs to the grid after setItem.
void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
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

// The row must exist. Text moves up one row and the last row is blanked: removing row 1 of A, B,
// C, D leaves A, C, D and an empty row.
void RemoveRow(QTableWidget* grid, int row)
{
    const int last = grid->rowCount() - 1;
    for (int r = row; r < last; ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            SetCellText(grid, r, c, CellText(grid, r + 1, c));
    for (int c = 0; c < grid->columnCount(); ++c)
        SetCellText(grid, last, c, QString());
}

} // namespace list_tab

using namespace list_tab;

void TForm1::sgCADClick()
{
    const int row = sgCAD->currentRow();
    if (row < 0)
        return;
    Edit5->setText(CellText(sgCAD, row, kTagColumn));
    // A longer description (from a file, or typed into the grid) is copied
    // whole, or "Excluir" could not find its row: Edit6's limit is on typing.
    const QString description = CellText(sgCAD, row, kDescriptionColumn);
    Edit6->setMaxLength(std::max<int>(Edit6->maxLength(), static_cast<int>(description.size())));
    Edit6->setText(description);
}

void TForm1::Button16Click()
{
    for (int row = 0; row < sgCAD->rowCount(); ++row) {
        if (RowIsFree(sgCAD, row)) {
            SetCellText(sgCAD, row, kTagColumn, Edit5->text());
            SetCellText(sgCAD, row, kDescriptionColumn, Edit6->text());
            return;
        }
    }
    ShowMessage(vr52lq::msg::kListFull);
}

// Removes one record per click: of identical pairs, the topmost goes.
void TForm1::Button18Click()
{
    const int row = FindRow(sgCAD, Edit5->text(), Edit6->text());
    if (row < 0) {
        ShowMessage(vr52lq::msg::kRecordNotFound);
        return;
    }
    RemoveRow(sgCAD, row);
}

void TForm1::LIMPA_stGRID(QTableWidget* grid)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            SetCellText(grid, row, column, QString());
    ProcessMessages();
}
