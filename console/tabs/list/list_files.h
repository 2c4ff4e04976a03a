#pragma once
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QTableWidget;
namespace console {
class WindowServices;
}

// Tag list files and the grid: Windows-1252 on disk, Unicode on the screen.
namespace list_tab {

// A name from a file dialog as the file system spells it, and back.
std::string LocalPath(const QString& name);
QString DisplayPath(const std::string& path);

// The file dialogs, with the window given a moment to repaint behind them.
// Open: nothing when cancelled, or when the file is missing (`missingText` is
// then shown). Save: nothing when cancelled; the name as chosen.
std::optional<std::string> ChooseExistingFile(const console::WindowServices& window, const char* missingText);
std::optional<QString> ChooseSaveName();

// Takes a tag list file into the grid (the grid is expected empty): a file
// without any line or with a wrong header is reported in a message box and
// leaves the grid as it is; records after the grid's last row are left out.
void LoadListIntoGrid(const console::WindowServices& window, QTableWidget* grid,
                      const std::string& path);

// The file's lines for the grid's records. A cell holding a character that
// Windows-1252 cannot carry is reported (row and character) and gives no
// lines at all: the list is never saved with a character replaced.
std::optional<std::vector<std::string>> ListLinesFromGrid(const console::WindowServices& window, const QTableWidget* grid);

// "lista" -> "lista.txt"; a name already ending in ".txt" stays as it is.
QString WithTxtExtension(const QString& name);

} // namespace list_tab
