#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

#include "dialog_language.h"
#include "program_arguments.h"
#include "tform1.h"

namespace {
// Renders every tab at the window's size into DIR/tab<N>.png, and at its
// minimum size into DIR/tab<N>-min.png, so the layout can be checked without
// a display (QT_QPA_PLATFORM=offscreen).
int SaveTabs(TForm1& form, const QString& directory, const QString& suffix)
{
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        form.PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        const QString file = QDir(directory).filePath(QStringLiteral("tab%1%2.png").arg(i + 1).arg(suffix));
        if (!form.grab().save(file)) {
            QTextStream(stderr) << QString::fromUtf8("vr52lq: não foi possível gravar ") << file << '\n';
            return 1;
        }
    }
    return 0;
}

int SaveScreenshots(TForm1& form, const QString& directory)
{
    if (!QDir().mkpath(directory)) {
        QTextStream(stderr) << QString::fromUtf8("vr52lq: não foi possível criar a pasta ") << directory << '\n';
        return 1;
    }
    form.show();
    if (SaveTabs(form, directory, QString()) != 0)
        return 1;
    form.resize(form.minimumSize());
    return SaveTabs(form, directory, QStringLiteral("-min"));
}
} // namespace

int main(int argc, char** argv)
{
    // Before QApplication, which needs a display.
    if (const auto answered = console::AnswerBeforeWindow(argc, argv))
        return *answered;
    QApplication application(argc, argv);
    // Before the first widget: standard buttons take their text when built.
    console::LoadQtPortuguese();
    TForm1 Form1;
    Form1.FormCreate();

    const QStringList arguments = QApplication::arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--screenshot"));
    if (option >= 0 && option + 1 < arguments.size())
        return SaveScreenshots(Form1, arguments[option + 1]);
    Form1.show();
    return application.exec();
}
