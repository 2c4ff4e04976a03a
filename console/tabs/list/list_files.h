#pragma once
#include <optional>
#include <string>
#include <vector>

class QTableWidget;
namespace console {
class WindowServices;
}

// Tag list files and the grid: Windows-1252 on disk, Unicode on the screen.
namespace list_tab {

// Takes a tag list file into the grid (the grid is expected empty), a UTF-8
// file converted as the upload converts it: a file without any line, with a
// wrong header or with a character the list cannot carry is reported in a
// message box and leaves the grid as it is; records after the grid's last row are left out.
void LoadListIntoGrid(const console::WindowServices& window, QTableWidget* grid,
                      const std::string& path);

// The file's lines for the grid's records. A cell holding a character that
// Windows-1252 cannot carry is reported (row and character) and gives no
// lines at all: the list is never saved with a character replaced.
std::optional<std::vector<std::string>> ListLinesFromGrid(const console::WindowServices& window, const QTableWidget* grid);

} // namespace list_tab
