#pragma once
#include <QDate>
#include <QString>

#include <functional>

// Places where the window waits on the technician or asks the system, made
// replaceable so that the window's tests can answer them.
namespace ui_hooks {

// Modal message box with the text and an OK button. Tests record instead.
extern std::function<void(const QString& text)> showMessage;
// Modal question with Yes and No, No the default; true for Yes.
extern std::function<bool(const QString& text)> askQuestion;
// Error box for a conversion or file error (the platform-style error box).
extern std::function<void(const QString& text)> showError;
// File dialogs with the "txt|*.txt" filter; an empty result means cancelled.
extern std::function<QString()> openFileName;
extern std::function<QString()> saveFileName;
// Save dialog for a spreadsheet file ("csv|*.csv"); empty when cancelled.
extern std::function<QString()> saveCsvFileName;
// Today's date (the serial number tab takes the year from it).
extern std::function<QDate()> currentDate;

void ResetToDefaults();

} // namespace ui_hooks
