// The "Configurações" tab's device chooser: the device bound to a COM number
// is saved for the user (the file the command-line tool reads) and opened by
// the window's next action; VR52LQ_COMn outranks it; a saved device that is
// gone shows as missing without any box at start.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "formats/port_settings_file.h"
#include "form_fixture.h"
#include "link/port_bindings.h"

namespace fs = std::filesystem;

namespace {
const char* const kById = "usb-Sim_Reader_0001-if00-port0";
} // namespace

class PortDeviceChooserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        qputenv("VR52LQ_DEV_DIR", home_.filePath(QStringLiteral("dev")).toUtf8());
    }

    void init()
    {
        fs::remove_all(devFolder());
        fs::create_directories(devFolder() / "serial" / "by-id");
        fs::remove(vr52lq::PortSettingsPath());
        for (int port = 1; port <= vr52lq::kPortCount; ++port)
            qunsetenv(vr52lq::PortEnvironmentName(port).c_str());
    }

    void cleanup() { f_.tearDown(); }

    void boundDeviceIsSavedAndOpenedByTheNextAction()
    {
        startWithReaderUnderById();
        const QString link = byIdPath();
        QCOMPARE(f_.form->cbDEV->itemText(0), link); // by-id names first
        QCOMPARE(f_.form->cbDEV->itemText(1), devPath("ttyUSB0"));
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS0"));
        QVERIFY(f_.form->lbORIG->text().startsWith(U("padrão")));

        f_.form->cbDEV->setCurrentIndex(0);
        emit f_.form->cbDEV->activated(0);
        QCOMPARE(f_.form->lbORIG->text(), QStringLiteral("salvo"));
        const std::map<int, std::string> saved{{1, link.toStdString()}};
        QCOMPARE(vr52lq::ReadPortBindings(vr52lq::PortSettingsPath()), saved);

        clickBeep();
        QVERIFY(!f_.sim->Requests().empty());
        QVERIFY(f_.errors.isEmpty());

        // An empty path gives COM 1 its default device back.
        typeDevice(QString());
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS0"));
        QVERIFY(vr52lq::ReadPortBindings(vr52lq::PortSettingsPath()).empty());
    }

    void typedPathIsBoundAndARelativeOneRefused()
    {
        startWithReaderUnderById();
        typeDevice(QStringLiteral("ttyUSB0"));
        QCOMPARE(f_.errors.size(), 1);
        QVERIFY(f_.errors[0].startsWith(U("Dispositivo não aceito")));
        QVERIFY(vr52lq::ReadPortBindings(vr52lq::PortSettingsPath()).empty());
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS0"));

        typeDevice(byIdPath());
        QCOMPARE(vr52lq::ReadPortBindings(vr52lq::PortSettingsPath()).at(1), byIdPath().toStdString());
        clickBeep();
        QVERIFY(!f_.sim->Requests().empty());
    }

    void environmentOutranksTheBindingAndSaysSo()
    {
        vr52lq::WritePortBinding(vr52lq::PortSettingsPath(), 2, "/dev/ttyS7");
        startWithReaderUnderById();
        qputenv("VR52LQ_COM2", byIdPath().toUtf8());
        f_.form->cbSER->setCurrentIndex(1);
        QCOMPARE(f_.form->cbDEV->currentText(), byIdPath());
        QCOMPARE(f_.form->lbORIG->text(), QStringLiteral("definido por VR52LQ_COM2"));
        QVERIFY(!f_.form->cbDEV->isEnabled());
        QVERIFY(!f_.form->btATU->isEnabled());

        clickBeep();
        QVERIFY(!f_.sim->Requests().empty());

        qunsetenv("VR52LQ_COM2");
        f_.form->cbSER->setCurrentIndex(0);
        f_.form->cbSER->setCurrentIndex(1);
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS7"));
        QVERIFY(f_.form->cbDEV->isEnabled());
    }

    // vr52lq-cli bind-port while the window runs writes the bindings file;
    // the window takes it in at the next "Atualizar", as it does an unbind.
    void aBindingSavedByTheToolIsSeenAtAtualizar()
    {
        startWithReaderUnderById();
        f_.form->cbSER->setCurrentIndex(1);
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS1"));
        vr52lq::WritePortBinding(vr52lq::PortSettingsPath(), 2, byIdPath().toStdString());
        f_.form->cbSER->setCurrentIndex(0);
        f_.form->cbSER->setCurrentIndex(1);
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS1")); // read at start only

        f_.form->btATU->click();
        QCOMPARE(f_.form->cbDEV->currentText(), byIdPath());
        QCOMPARE(f_.form->lbORIG->text(), QStringLiteral("salvo"));
        QTRY_VERIFY2(f_.form->lbESTADO->toolTip().startsWith(QStringLiteral("COM 2 (%1 -> ").arg(byIdPath())),
                     qPrintable(f_.form->lbESTADO->toolTip()));
        clickBeep();
        QVERIFY(!f_.sim->Requests().empty());

        vr52lq::WritePortBinding(vr52lq::PortSettingsPath(), 2, "");
        f_.form->btATU->click();
        QCOMPARE(f_.form->cbDEV->currentText(), QStringLiteral("/dev/ttyS1"));
        QVERIFY(f_.form->lbORIG->text().startsWith(U("padrão")));
    }

    void vanishedDeviceShowsAsMissingWithoutABoxAtStart()
    {
        vr52lq::WritePortBinding(vr52lq::PortSettingsPath(), 3, devPath("ttyUSB9").toStdString());
        startWithReaderUnderById();
        QVERIFY(f_.messages.isEmpty());
        QVERIFY(f_.errors.isEmpty());
        f_.form->cbSER->setCurrentIndex(2);
        QCOMPARE(f_.form->cbDEV->currentText(), devPath("ttyUSB9"));
        QCOMPARE(f_.form->lbORIG->text(), QStringLiteral("salvo (ausente)"));
        QVERIFY(f_.form->cbDEV->isEnabled());
        // The missing device is not offered among those present.
        QCOMPARE(f_.form->cbDEV->findText(devPath("ttyUSB9")), -1);
    }

private:
    fs::path devFolder() const { return fs::path(home_.filePath(QStringLiteral("dev")).toStdString()); }
    QString devPath(const char* name) const { return QString::fromStdString((devFolder() / name).string()); }
    QString byIdPath() const
    {
        return QString::fromStdString((devFolder() / "serial" / "by-id" / kById).string());
    }

    // The window as the technician starts it: no program mapping of COM 1, a
    // simulated reader reachable only through its by-id name, and a stand-in
    // for an adapter that is plugged in.
    void startWithReaderUnderById()
    {
        f_.setUp();
        vr52lq::SetPortDevice(1, "");
        fs::create_symlink(f_.sim->DevicePath(), devFolder() / "serial" / "by-id" / kById);
        std::ofstream(devFolder() / "ttyUSB0").put('\0');
        f_.form->btATU->click();
    }

    void typeDevice(const QString& path)
    {
        QLineEdit* edit = f_.form->cbDEV->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, path);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Beep answers at once; a failed open or exchange would leave a message.
    void clickBeep()
    {
        f_.form->Button2->click();
        QVERIFY(f_.messages.isEmpty());
    }

    QTemporaryDir home_;
    FormFixture f_;
};

QTEST_MAIN(PortDeviceChooserTest)
#include "port_device_chooser_test.moc"
