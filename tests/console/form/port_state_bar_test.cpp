// The connection in sight at the foot of the window (lbESTADO): the chosen
// port, the device it is bound to and whether it is there, kept current by
// the device events and each open and close, never by asking on a timer.
// COM 1 is bound to a by-id link that the test removes and makes again, as
// udev does when an adapter is pulled and plugged back.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "form_fixture.h"
#include "os/serial_platform.h"

namespace fs = std::filesystem;

namespace {
// Generous: the machine is loaded and the tests may run under a sanitizer.
constexpr int kEventMs = 10000;
constexpr const char* kById = "usb-Sim_Reader_0001-if00-port0";
} // namespace

class PortStateBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("VR52LQ_DEV_DIR", home_.filePath(QStringLiteral("dev")).toUtf8());
    }

    void init()
    {
        fs::remove_all(devFolder());
        fs::create_directories(devFolder() / "serial" / "by-id");
        f_.setUp();
        plugInAgain();
        vr52lq::SetPortDevice(1, link());
        f_.form->btATU->click(); // the form shows what COM 1 now opens
        QTRY_COMPARE_WITH_TIMEOUT(state(), available(), kEventMs);
    }

    void cleanup() { f_.tearDown(); }

    void connectedWhileALoopHoldsThePort()
    {
        f_.form->btCAP->click();
        QVERIFY(f_.form->CaptureRunning);
        QTRY_COMPARE_WITH_TIMEOUT(state(), line("conectado"), kEventMs);
        f_.form->btCAP->click();
        QTRY_COMPARE_WITH_TIMEOUT(f_.form->btCAP->text(), QStringLiteral("Iniciar Captura"), kEventMs);
        QTRY_COMPARE_WITH_TIMEOUT(state(), available(), kEventMs);
    }

    void aRemovedLinkIsWaitedForAndSeenBack()
    {
        fs::remove(link());
        QTRY_COMPARE_WITH_TIMEOUT(state(), waiting(), kEventMs);
        fs::create_symlink(f_.sim->DevicePath(), link());
        QTRY_COMPARE_WITH_TIMEOUT(state(), available(), kEventMs);
        // The adapter is back under the same name: the next click reaches it.
        f_.form->Button2->click();
        QVERIFY(f_.messages.isEmpty());
        QCOMPARE(f_.sim->beeps(), 1);
    }

    // A capture left running over the adapter being pulled and plugged back:
    // the state follows the device away and back, and the capture goes on.
    void aRunningCaptureShowsTheDeviceGoneAndBack()
    {
        f_.form->btCAP->click();
        QTRY_COMPARE_WITH_TIMEOUT(state(), line("conectado"), kEventMs);
        f_.sim.reset(); // the device goes, and its link with it
        QTRY_COMPARE_WITH_TIMEOUT(state(), waiting(), kEventMs);
        QVERIFY(f_.form->CaptureRunning);
        plugInAgain();
        QTRY_COMPARE_WITH_TIMEOUT(state(), line("conectado"), kEventMs);
        f_.form->btCAP->click();
        QTRY_COMPARE_WITH_TIMEOUT(f_.form->btCAP->text(), QStringLiteral("Iniciar Captura"), kEventMs);
    }

    // Another program holds the device: the open finds out, the box says
    // what it always said, and the state line says why.
    void aPortHeldByAnotherProgramIsSaidSo()
    {
        std::string error;
        const auto other = vr52lq::platform::OpenDevice(f_.sim->DevicePath(), 19200, error);
        QVERIFY2(other != vr52lq::platform::kInvalidHandle, error.c_str());
        f_.form->Button2->click();
        vr52lq::platform::CloseDevice(other);
        QCOMPARE(f_.messages, QStringList{U("Não foi possível abrir a porta serial!!")});
        QTRY_COMPARE_WITH_TIMEOUT(state(), line("porta ocupada"), kEventMs);
        QVERIFY2(f_.form->lbESTADO->toolTip().contains(U("em uso por outro programa")),
                 qPrintable(f_.form->lbESTADO->toolTip()));

        f_.messages.clear();
        f_.form->Button2->click();
        QVERIFY(f_.messages.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(state(), available(), kEventMs);
    }

    // A long by-id name is cut in the middle to the room there is: the
    // state stays in sight and the window keeps its minimum width.
    void aLongNameKeepsTheStateInSight()
    {
        const int minimum = f_.form->minimumWidth();
        const std::string longLink =
            (devFolder() / "serial" / "by-id" / ("usb-Sim_Reader_" + std::string(150, 'A') + "-if00-port0")).string();
        fs::create_symlink(f_.sim->DevicePath(), longLink);
        vr52lq::SetPortDevice(1, longLink);
        f_.form->btATU->click();
        f_.form->resize(minimum, f_.form->height());
        QTRY_VERIFY_WITH_TIMEOUT(state().startsWith(QStringLiteral("COM 1 (%1 -> ").arg(QString::fromStdString(longLink))),
                                 kEventMs);
        QCOMPARE(f_.form->minimumWidth(), minimum);
        const QString shown = f_.form->lbESTADO->text();
        QVERIFY2(shown != state() && shown.startsWith(QStringLiteral("COM 1 (")) && shown.endsWith(U(": disponível")),
                 qPrintable(shown));
        QVERIFY(f_.form->lbESTADO->width() >= f_.form->lbESTADO->sizeHint().width()); // not cut at its end
    }

private:
    fs::path devFolder() const { return fs::path(home_.filePath(QStringLiteral("dev")).toStdString()); }
    std::string link() const { return (devFolder() / "serial" / "by-id" / kById).string(); }
    // A reader on a new device, reached through the by-id link it places.
    void plugInAgain() { f_.sim = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link()}); }

    // The whole line, also when the label shows it cut to its width.
    QString state() const { return f_.form->lbESTADO->toolTip().section(QLatin1Char('\n'), 0, 0); }
    QString line(const char* presence) const
    {
        return QStringLiteral("COM 1 (%1 -> %2): %3")
            .arg(QString::fromStdString(link()),
                 QString::fromStdString(fs::canonical(f_.sim->DevicePath()).string()), U(presence));
    }
    QString available() const { return line("disponível"); }
    QString waiting() const
    {
        return QStringLiteral("COM 1 (%1): desconectado: aguardando o dispositivo").arg(QString::fromStdString(link()));
    }

    QTemporaryDir home_;
    FormFixture f_;
};

QTEST_MAIN(PortStateBarTest)
#include "port_state_bar_test.moc"
