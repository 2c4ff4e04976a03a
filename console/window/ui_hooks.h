#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;

// Places where the window waits on the technician or asks the system, made
// replaceable so that the window's tests can answer them.
namespace ui_hooks {

// Modal message box with the text and an OK button. Tests record instead.
extern std::function<void(const QString& text)> showMessage;
// Modal question with Yes and No, No the default; true for Yes.
extern std::function<bool(const QString& text)> askQuestion;
// A question answered in words (the reason for releasing a reservation, say):
// the text typed, or nullopt when cancelled.
extern std::function<std::optional<QString>(const QString& text)> askText;
// Error box for a conversion or file error (the platform-style error box).
extern std::function<void(const QString& text)> showError;
// File dialogs with the "txt|*.txt" filter; an empty result means cancelled.
// The open dialog takes a name that does not exist (the handler refuses it);
// the save dialog never asks before replacing a file.
extern std::function<QString()> openFileName;
extern std::function<QString()> saveFileName;
// Save dialog for a spreadsheet file ("csv|*.csv"); empty when cancelled.
// A name typed without a suffix gets ".csv" before the dialog asks whether
// to replace an existing file, so the file it asks about is the one written.
extern std::function<QString()> saveCsvFileName;
void PrepareCsvSaveDialog(QFileDialog& dialog);
// A folder chosen from `start` (the session log's); empty when cancelled.
extern std::function<QString(const QString& start)> chooseFolder;
// Today's date (the serial number tab takes the year from it).
extern std::function<QDate()> currentDate;

void ResetToDefaults();

} // namespace ui_hooks
