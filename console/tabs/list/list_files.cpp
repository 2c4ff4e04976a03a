/*
 * Carries the tag list between text lines and the grid, converting Windows-1252 bytes to Unicode
 * and back on the way. Loading makes every check on the file before it writes the first cell, and
 * saving builds all lines in memory and hands them over only when each cell could be converted.
 * Neither direction touches the reader or clears the grid; that is left to the caller.
 */
#include "list_files.h"

#include <QTableWidget>

#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "list_grid.h"
#include "text/messages.h"
#include "text/win1252.h"
#include "text_edge.h"
#include "window_services.h"

namespace list_tab {
namespace {

// The first character of `text` that has no Windows-1252 form.
QString FirstUnsavableCharacter(const QString& text)
{
    std::string ignored;
    // Walks whole code points, not QChar units, so a character outside the basic plane is reported
    // entire and not as half of a surrogate pair.
    for (char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (!console::ToWin1252Exactly(character, ignored))
            return character;
    }
    return text; // not reached for text that failed as a whole
}

void ReportUnsavable(const console::WindowServices& window, int row, const QString& cell)
{
    using namespace vr52lq::msg;
    // Rows count from 0 in the grid but from 1 in the message: row 0 is reported as 1.
    window.ShowMessage(QString::fromUtf8(kUnsavableCharRow) + QString::number(row + 1) +
                       QString::fromUtf8(kUnsavableCharInfix) + FirstUnsavableCharacter(cell) +
                       QString::fromUtf8(kUnsavableCharSuffix));
}

} // namespace

void LoadListIntoGrid(const console::WindowServices& window, QTableWidget* grid,
                      const std::string& path)
{
    std::vector<std::string> lines;
    if (const std::string refusal = vr52lq::ReadTagListLines(path, lines); !refusal.empty()) {
        window.ShowMessage(QString::fromUtf8(vr52lq::msg::kFileIncompatible) + QLatin1Char('\n') +
                           QString::fromUtf8(refusal));
        return;
    }
    if (lines.empty()) {
        window.ShowMessage(vr52lq::msg::kFileEmpty);
        return;
    }
    if (!vr52lq::IsTagListHeader(lines[0])) {
        window.ShowMessage(vr52lq::msg::kFileIncompatible);
        return;
    }
    // The header takes lines[0], so 601 lines give 600 records, and 650 lines in a grid of 600
    // rows give min(649, 600) = 600. The subtraction cannot wrap because an empty file has already
    // returned.
    const std::size_t records = std::min<std::size_t>(lines.size() - 1, static_cast<std::size_t>(grid->rowCount()));
    for (std::size_t k = 0; k < records; ++k) {
        const auto [tag, description] = vr52lq::GridLoadRow(lines[k + 1]);
        const int row = static_cast<int>(k);
        SetCellText(grid, row, kTagColumn, console::FromWin1252(tag));
        SetCellText(grid, row, kDescriptionColumn, console::FromWin1252(description));
    }
}

std::optional<std::vector<std::string>> ListLinesFromGrid(const console::WindowServices& window, const QTableWidget* grid)
{
    std::vector<std::string> lines{vr52lq::kTagListHeader};
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (RowIsFree(grid, row))
            continue;
        std::string cells[2];
        for (int column : {kTagColumn, kDescriptionColumn}) {
            const QString text = CellText(grid, row, column);
            if (!console::ToWin1252Exactly(text, cells[column])) {
                ReportUnsavable(window, row, text);
                return std::nullopt;
            }
        }
        lines.push_back(vr52lq::GridSaveLine(cells[kTagColumn], cells[kDescriptionColumn]));
    }
    return lines;
}

} // namespace list_tab
