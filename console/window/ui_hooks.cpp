#include "ui_hooks.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace ui_hooks {
namespace {
const QString kTextFilter = QStringLiteral("txt (*.txt)");

void plainMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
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
} // namespace

std::function<void(const QString&)> showMessage = plainMessage;
std::function<void(const QString&)> showError = errorBox;
std::function<QString()> openFileName = askOpenFileName;
std::function<QString()> saveFileName = askSaveFileName;
std::function<QDate()> currentDate = [] { return QDate::currentDate(); };

void ResetToDefaults()
{
    showMessage = plainMessage;
    showError = errorBox;
    openFileName = askOpenFileName;
    saveFileName = askSaveFileName;
    currentDate = [] { return QDate::currentDate(); };
}

} // namespace ui_hooks
