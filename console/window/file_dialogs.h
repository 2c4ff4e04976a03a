#pragma once
#include <QString>

#include <optional>
#include <string>

// The open and save dialogs of the window's text files (the tag lists, the
// monitor's log), and the names they give as the core takes them.
namespace console {

class WindowServices;

// A name from a file dialog as the file system spells it, and back.
std::string LocalPath(const QString& name);
QString DisplayPath(const std::string& path);

// The file dialogs, with the window given a moment to repaint behind them.
// Open: nothing when cancelled, or when the file is missing (`missingText` is
// then shown). Save: nothing when cancelled; the name as chosen.
std::optional<std::string> ChooseExistingFile(const WindowServices& window, const char* missingText);
std::optional<QString> ChooseSaveName();

// "lista" -> "lista.txt"; a name already ending in ".txt" stays as it is.
QString WithTxtExtension(const QString& name);

} // namespace console
