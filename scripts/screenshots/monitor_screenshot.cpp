// The guide's picture of the frame monitor (docs/monitor.png): the real
// window, offscreen, against the simulated reader, after a beep, a tag read, a
// read whose reply had a bad checksum, a list upload and a capture in the
// confirming protocol. scripts/monitor-screenshot builds and runs it.
//   monitor_screenshot FILE.png
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>
#include <QtTest>

#include "dialog_language.h"
#include "form/tform1.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "monitor/frame_monitor_panel.h"
#include "monitor/frame_table_model.h"
#include "simulated_reader.h"
#include "ui_hooks.h"

namespace {
using Column = FrameTableModel::Column;
// Upper limit of each qWaitFor in session(), in milliseconds; a wait ends as soon as its condition
// holds.
constexpr int kWaitMs = 10000;

// Gives 1 so that callers can return it directly as the exit code.
int fail(const QString& what)
{
    QTextStream(stderr) << "monitor_screenshot: " << what << '\n';
    return 1;
}

// Looks the button up by its object name, which has to exist in the form: the pointer is used at
// once.
void click(TForm1& form, const char* button)
{
    form.findChild<QPushButton*>(button)->click();
}

// Compares the whole displayed text and gives the first matching row from the top, or -1 when
// there is none.
int rowWhere(FrameTableModel& model, int column, const QString& text)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, column).data().toString() == text)
            return row;
    return -1;
}

// Two records through "Gravar Lista" (the file dialog answered with a file of
// our own).
bool uploadList(TForm1& form, const QString& folder)
{
    const QString chosen = QDir(folder).filePath(QStringLiteral("lista.txt"));
    QFile file(chosen);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("VR52LQ\r\n9BEA01*PORTARIA\r\n9BEA02*DOCA 2\r\n");
    file.close();
    // Set before the click, which asks for the file name. The path is captured by value because
    // the hook stays in place after this function returns.
    ui_hooks::openFileName = [chosen] { return chosen; };
    click(form, "Button22");
    return true;
}

int session(TForm1& form, vr52sim::SimulatedReader& sim, const QString& output)
{
    QTest::keyClick(&form, Qt::Key_F12);
    click(form, "Button2");
    sim.setTag("0012345678");
    click(form, "Button1");
    // Armed between the two reads, so that the first one stays good and only the second gets the
    // bad checksum.
    sim.InjectNext(vr52sim::Fault::BadChecksum);
    click(form, "Button1");
    // Removes the folder when it goes out of scope, so it is kept here and not in uploadList().
    QTemporaryDir folder;
    if (!folder.isValid() || !uploadList(form, folder.path()))
        return fail(QStringLiteral("no folder for the list file"));
    form.rbPROT3->click();
    form.btCAP->click();
    sim.StartMaster(2, "FF80000001", 50, 2);
    // qWaitFor keeps the event loop running, so the window goes on handling what the simulated
    // reader sends; a plain sleep would hold it up.
    if (!QTest::qWaitFor([&] { return form.Memo2->toPlainText().count(QStringLiteral("TAG: FF80000001")) == 2; },
                         kWaitMs))
        return fail(QStringLiteral("the capture did not log two tags"));
    // The second click ends the capture. The picture waits until the port is closed.
    form.btCAP->click();
    if (!QTest::qWaitFor([] { return !vr52lq::PortOpen; }, kWaitMs))
        return fail(QStringLiteral("the capture did not end"));

    FrameMonitorPanel& panel = *form.FrameMonitor1;
    FrameTableModel& model = panel.Model();
    // The text has to match the model's wording and both checksum values exactly; if either
    // changes, the run fails here instead of saving a picture without the bad line.
    const int bad = rowWhere(model, Column::Checksum, QString::fromUtf8("soma F8 errada, deveria ser F7"));
    if (bad < 0)
        return fail(QStringLiteral("no line with the bad checksum"));
    // Selecting a row may scroll the view to it, so the scroll to the top comes after.
    panel.tvFRAMES->setCurrentIndex(model.index(bad, Column::Command));
    panel.tvFRAMES->scrollToTop();
    if (!panel.grab().save(output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: monitor_screenshot FILE.png"));
    console::LoadQtPortuguese();
    // Declared before the form, so it is destroyed after it and the device outlives the window
    // using it.
    vr52sim::SimulatedReader sim;
    vr52lq::SetPortDevice(1, sim.DevicePath());
    // Messages are dropped, as nobody is there to answer them; errors go to stderr.
    ui_hooks::showMessage = [](const QString&) {};
    ui_hooks::showError = [](const QString& text) { QTextStream(stderr) << text << '\n'; };
    TForm1 form;
    form.FormCreate();
    form.show();
    form.activateWindow(); // F12 reaches the window in front
    if (!QTest::qWaitForWindowActive(&form))
        return fail(QStringLiteral("the window was not shown"));
    const int result = session(form, sim, QString::fromLocal8Bit(argv[1]));
    // Runs whether the session succeeded or not, while the simulated reader still exists.
    vr52lq::ClosePortIfOpen();
    return result;
}
