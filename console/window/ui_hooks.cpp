#include "ui_hooks.h"

#include <QApplication>
#include <QFileDialog>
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
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void errorBox(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), QString(), text);
}

QString askOpenFileName()
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), kTextFilter);
}

QString askSaveFileName()
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(), kTextFilter);
}
QString askSaveCsvFileName()
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(), kCsvFilter);
}
} // namespace

std::function<void(const QString&)> showMessage = plainMessage;
std::function<bool(const QString&)> askQuestion = yesNoQuestion;
std::function<void(const QString&)> showError = errorBox;
std::function<QString()> openFileName = askOpenFileName;
std::function<QString()> saveFileName = askSaveFileName;
std::function<QString()> saveCsvFileName = askSaveCsvFileName;
std::function<QDate()> currentDate = [] { return QDate::currentDate(); };

void ResetToDefaults()
{
    showMessage = plainMessage;
    askQuestion = yesNoQuestion;
    showError = errorBox;
    openFileName = askOpenFileName;
    saveFileName = askSaveFileName;
    saveCsvFileName = askSaveCsvFileName;
    currentDate = [] { return QDate::currentDate(); };
}

} // namespace ui_hooks
