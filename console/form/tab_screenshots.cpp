/*
 * Saves two passes of tab pictures, first at the form's current size and then at its minimum,
 * stopping at the first file that fails.
 */
#include "tab_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

#include "tform1.h"

namespace {
int saveTabs(TForm1& form, const QString& folder, const QString& suffix)
{
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        form.PageControl1->setCurrentIndex(i);
        // Runs the pending layout and resize events first, so the grab shows this tab settled at
        // its new size.
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(QStringLiteral("tab%1%2.png").arg(i + 1).arg(suffix));
        if (!form.grab().save(file)) {
            QTextStream(stderr) << QString::fromUtf8("vr52lq: não foi possível gravar ") << file << '\n';
            return 1;
        }
    }
    return 0;
}
} // namespace

int SaveTabScreenshots(TForm1& form, const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << QString::fromUtf8("vr52lq: não foi possível criar a pasta ") << folder << '\n';
        return 1;
    }
    form.show();
    if (saveTabs(form, folder, QString()) != 0)
        return 1;
    const QSize size = form.size();
    form.resize(form.minimumSize());
    // Kept rather than returned at once, so the size and the first tab are restored even when this
    // pass fails.
    const int result = saveTabs(form, folder, QStringLiteral("-min"));
    form.resize(size);
    form.PageControl1->setCurrentIndex(0);
    return result;
}
