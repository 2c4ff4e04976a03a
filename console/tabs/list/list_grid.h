#pragma once
#include <QString>

class QTableWidget;

// The tag list grid: row r holds record r, column 0 the tag number text,
// column 1 the description. Cells that were never written have no item; they
// read as empty text.
namespace list_tab {

inline constexpr int kGridRows = 600;
inline constexpr int kTagColumn = 0;
inline constexpr int kDescriptionColumn = 1;

QString CellText(const QTableWidget* grid, int row, int column);
void SetCellText(QTableWidget* grid, int row, int column, const QString& text);

// A row is free when both of its cells are empty.
bool RowIsFree(const QTableWidget* grid, int row);
// First row, from the top, whose cells equal these texts exactly; -1 if none.
int FindRow(const QTableWidget* grid, const QString& tag, const QString& description);
// Rows after `row` move up by one; the last row becomes empty.
void RemoveRow(QTableWidget* grid, int row);

} // namespace list_tab
