/*
 * Supplies the real dialogs behind the replaceable hooks. Each hook is a global function object
 * that starts out pointing at a function here, and callers go through the hook, so assigning
 * another function changes the answer for the whole program. The dialogs are modal and sit over
 * whichever window is active at the call. ResetToDefaults puts the starting functions back after a
 * replacement.
 */
#include "ui_hooks.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace ui_hooks {
namespace {
const QString kTextFilter = QStringLiteral("txt (*.txt)");
const QString kCsvFilter = QStringLiteral("csv (*.csv)");

void plainMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool yesNoQuestion(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box counts as No, so only a click on Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> textQuestion(const QString& text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), QString(), text, QLineEdit::Normal, QString(), &ok);
    // An empty text confirmed with OK comes back as an empty string, distinct from nullopt for a
    // cancel.
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

void errorBox(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), QString(), text);
}

// The chosen name, or an empty one when the dialog was cancelled.
QString ask(QFileDialog& dialog)
{
    // Set here for both text dialogs; the spreadsheet dialog brings its own filter and therefore
    // does not go through this function.
    dialog.setNameFilter(kTextFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString askOpenFileName()
{
    // A typed name that does not exist is the handler's to refuse ("Arquivo
    // não existente!!"), so the dialog takes any name. The system's own open
    // dialogs insist on an existing file, hence Qt's.
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return ask(dialog);
}

QString askSaveFileName()
{
    // The file is written whole over the old one, as the technician chose it:
    // no question about replacing it.
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return ask(dialog);
}

QString askSaveCsvFileName()
{
    QFileDialog dialog(QApplication::activeWindow());
    // Overwrite confirmation stays on here, unlike in askSaveFileName, so the dialog itself asks
    // before an existing file is taken.
    PrepareCsvSaveDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
QString askFolder(const QString& start)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), start);
}
} // namespace

// Kept apart from running the dialog, so the same settings can be applied to a dialog that is
// never executed.
void PrepareCsvSaveDialog(QFileDialog& dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kCsvFilter);
    // A typed "lote" becomes "lote.csv", while a name that already has a suffix keeps it.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
}

// These starting values are repeated in ResetToDefaults; a hook added here needs its line there
// too, or a replacement would survive the reset.
std::function<void(const QString&)> showMessage = plainMessage;
std::function<bool(const QString&)> askQuestion = yesNoQuestion;
std::function<std::optional<QString>(const QString&)> askText = textQuestion;
std::function<void(const QString&)> showError = errorBox;
std::function<QString()> openFileName = askOpenFileName;
std::function<QString()> saveFileName = askSaveFileName;
std::function<QString()> saveCsvFileName = askSaveCsvFileName;
std::function<QString(const QString&)> chooseFolder = askFolder;
std::function<QDate()> currentDate = [] { return QDate::currentDate(); };

void ResetToDefaults()
{
    showMessage = plainMessage;
    askQuestion = yesNoQuestion;
    askText = textQuestion;
    showError = errorBox;
    openFileName = askOpenFileName;
    saveFileName = askSaveFileName;
    saveCsvFileName = askSaveCsvFileName;
    chooseFolder = askFolder;
    currentDate = [] { return QDate::currentDate(); };
}

} // namespace ui_hooks
