// The documentation's pictures, drawn from the real window offscreen against
// the simulated reader: every tab as the window opens (screens/tab<N>.png at
// 800 x 600, screens/tab<N>-min.png at the minimum size), the frame monitor
// after a beep, a tag read, a read whose reply had a bad checksum, a list
// upload and a capture in the confirming protocol (monitor.png), and the
// "Modo Master" tab capturing four tags, one of them gone and faded
// (capture-summary.png, 20 s). scripts/screenshots/take builds and runs it.
//   screenshots [--only tabs|monitor|capture] FOLDER
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>

#include "dialog_language.h"
#include "form/tab_screenshots.h"
#include "form/tform1.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "monitor/frame_monitor_panel.h"
#include "monitor/frame_table_model.h"
#include "simulated_reader.h"
#include "tabs/master/capture_summary_panel.h"
#include "tabs/master/tag_summary_model.h"
#include "ui_hooks.h"

namespace {
using std::chrono::milliseconds;
constexpr int kWaitMs = 10000;

int fail(const QString& what)
{
    QTextStream(stderr) << "screenshots: " << what << '\n';
    return 1;
}

void click(TForm1& form, const char* button)
{
    form.findChild<QPushButton*>(button)->click();
}

int rowWhere(const QAbstractItemModel& model, int column, const QString& text)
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
    ui_hooks::openFileName = [chosen] { return chosen; };
    click(form, "Button22");
    return true;
}

int monitorPicture(TForm1& form, vr52sim::SimulatedReader& sim, const QString& output)
{
    form.activateWindow(); // F12 reaches the window in front
    if (!QTest::qWaitForWindowActive(&form))
        return fail(QStringLiteral("the window was not shown"));
    QTest::keyClick(&form, Qt::Key_F12);
    click(form, "Button2");
    sim.setTag("0012345678");
    click(form, "Button1");
    sim.InjectNext(vr52sim::Fault::BadChecksum);
    click(form, "Button1");
    QTemporaryDir folder;
    if (!folder.isValid() || !uploadList(form, folder.path()))
        return fail(QStringLiteral("no folder for the list file"));
    form.rbPROT3->click();
    form.btCAP->click();
    sim.StartMaster(2, "FF80000001", 50, 2);
    if (!QTest::qWaitFor([&] { return form.Memo2->toPlainText().count(QStringLiteral("TAG: FF80000001")) == 2; },
                         kWaitMs))
        return fail(QStringLiteral("the capture did not log two tags"));
    form.btCAP->click();
    if (!QTest::qWaitFor([] { return !vr52lq::PortOpen; }, kWaitMs))
        return fail(QStringLiteral("the capture did not end"));

    FrameMonitorPanel& panel = *form.FrameMonitor1;
    FrameTableModel& model = panel.Model();
    const int bad = rowWhere(model, FrameTableModel::Checksum, QString::fromUtf8("soma F8 errada, deveria ser F7"));
    if (bad < 0)
        return fail(QStringLiteral("no line with the bad checksum"));
    panel.tvFRAMES->setCurrentIndex(model.index(bad, FrameTableModel::Command));
    panel.tvFRAMES->scrollToTop();
    if (!panel.grab().save(output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}

// Twenty seconds of four tags at their own rates: the third stops after 8 s
// and has faded by the end; a burst of noise is counted apart.
int capturePicture(TForm1& form, vr52sim::SimulatedReader& sim, const QString& output)
{
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    sim.SetPaced(true, 19200);
    form.rbPROT2->click();
    form.btCAP->click();
    if (!form.CaptureRunning)
        return fail(QStringLiteral("the capture did not start"));
    sim.StartMaster(1, {{"0000000001", milliseconds(25), 0},
                        {"0012345678", milliseconds(60), 0},
                        {"00000000C3", milliseconds(100), 80},
                        {"FF80000001", milliseconds(500), 0}});
    QTest::qWait(12000);
    sim.InjectNext(vr52sim::Fault::NoiseBeforeFrame);
    QTest::qWait(8000);
    CaptureSummaryPanel& panel = *form.pnRESUMO;
    const int row = rowWhere(*panel.tvTAGS->model(), TagSummaryModel::Tag, QStringLiteral("0012345678"));
    if (row < 0)
        return fail(QStringLiteral("the summary has no row of 0012345678"));
    panel.tvTAGS->selectRow(row);
    panel.Refresh();
    const bool saved = form.grab().save(output);
    form.btCAP->click();
    if (!QTest::qWaitFor([] { return !vr52lq::PortOpen; }, kWaitMs))
        return fail(QStringLiteral("the capture did not end"));
    return saved ? 0 : fail(QStringLiteral("cannot write ") + output);
}

// A part runs on a window and a reader of its own, as the technician would
// find them on opening the program.
int withWindow(const std::function<int(TForm1&, vr52sim::SimulatedReader&)>& part)
{
    vr52sim::SimulatedReader sim;
    vr52lq::SetPortDevice(1, sim.DevicePath());
    auto form = std::make_unique<TForm1>();
    form->FormCreate();
    form->show();
    const int result = part(*form, sim);
    vr52lq::ClosePortIfOpen();
    form.reset();
    vr52lq::SetPortDevice(1, "");
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    QString only;
    if (arguments.size() == 3 && arguments[0] == QStringLiteral("--only")) {
        only = arguments[1];
        arguments.remove(0, 2);
    }
    const QStringList parts = {QStringLiteral("tabs"), QStringLiteral("monitor"), QStringLiteral("capture")};
    if (arguments.size() != 1 || (!only.isEmpty() && !parts.contains(only)))
        return fail(QStringLiteral("usage: screenshots [--only tabs|monitor|capture] FOLDER"));
    const QDir folder(arguments[0]);
    console::LoadQtPortuguese();
    ui_hooks::showMessage = [](const QString&) {};
    ui_hooks::showError = [](const QString& text) { QTextStream(stderr) << text << '\n'; };

    int result = 0;
    const auto wanted = [&](const char* part) { return only.isEmpty() || only == QLatin1String(part); };
    if (wanted("tabs")) {
        // No reader: "Configurações" shows COM1's own device, as on a new PC.
        TForm1 form;
        form.FormCreate();
        result |= SaveTabScreenshots(form, folder.filePath(QStringLiteral("screens")));
    }
    if (wanted("monitor"))
        result |= withWindow([&](TForm1& form, vr52sim::SimulatedReader& sim) {
            return monitorPicture(form, sim, folder.filePath(QStringLiteral("monitor.png")));
        });
    if (wanted("capture"))
        result |= withWindow([&](TForm1& form, vr52sim::SimulatedReader& sim) {
            return capturePicture(form, sim, folder.filePath(QStringLiteral("capture-summary.png")));
        });
    return result;
}
