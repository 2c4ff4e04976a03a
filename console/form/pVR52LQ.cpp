#include <QApplication>

#include "dialog_language.h"
#include "program_arguments.h"
#include "tab_screenshots.h"
#include "tform1.h"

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
        return SaveTabScreenshots(Form1, arguments[option + 1]);
    Form1.show();
    return application.exec();
}
