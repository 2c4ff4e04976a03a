// The port bindings file is written by the core (for the command-line tool)
// and by the window's QSettings: each must read what the other wrote.
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "formats/port_settings_file.h"

namespace {
// The last three hold what the INI format treats specially or has to encode: separators, a quote,
// a backslash, letters outside ASCII and a space at the end.
const std::vector<std::string> kDevices = {
    "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K2J3B-if00-port0",
    "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
    "/tmp/with space;semicolon,comma=equals",
    "/tmp/quote\"back\\slash",
    "/tmp/ação ",
};
} // namespace

class PortSettingsQSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Before the first QSettings: it takes the folder once per process.
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }

    void settingsObjectReadsWhatTheCoreWrote()
    {
        const QString file = dir_.filePath(QStringLiteral("core.ini"));
        {
            // The inner block ends the object's life, and its destructor writes the values to the
            // file before the core opens it.
            QSettings window(file, QSettings::IniFormat);
            // Five bytes given with their length, two of them control characters. They are checked
            // again after each write by the core, which has to leave other keys alone.
            window.setValue(QStringLiteral("janela/geometria"), QByteArray("\x01\x02;=,", 5));
            window.setValue(QStringLiteral("ultimaPasta"), QStringLiteral("/home/técnico"));
        }
        for (const auto& device : kDevices) {
            vr52lq::WritePortBinding(file.toStdString(), 3, device);
            QSettings window(file, QSettings::IniFormat);
            QCOMPARE(window.status(), QSettings::NoError);
            QCOMPARE(window.value(QStringLiteral("portas/COM3")).toString(), QString::fromStdString(device));
            QCOMPARE(window.value(QStringLiteral("janela/geometria")).toByteArray(), QByteArray("\x01\x02;=,", 5));
            QCOMPARE(window.value(QStringLiteral("ultimaPasta")).toString(), QStringLiteral("/home/técnico"));
        }
        // An empty device removes the key itself, not just its value.
        vr52lq::WritePortBinding(file.toStdString(), 3, "");
        QVERIFY(!QSettings(file, QSettings::IniFormat).contains(QStringLiteral("portas/COM3")));
    }

    void coreReadsWhatTheSettingsObjectWrote()
    {
        const QString file = dir_.filePath(QStringLiteral("window.ini"));
        for (const auto& device : kDevices) {
            {
                QSettings window(file, QSettings::IniFormat);
                window.setValue(QStringLiteral("portas/COM2"), QString::fromStdString(device));
                window.setValue(QStringLiteral("portas/COM5"), QStringLiteral("/dev/ttyACM0"));
            }
            // COM 2 is overwritten on each pass while COM 5 stays the same. The whole map is
            // compared, so a stray extra binding fails too.
            const std::map<int, std::string> expected = {{2, device}, {5, "/dev/ttyACM0"}};
            QCOMPARE(vr52lq::ReadPortBindings(file.toStdString()), expected);
        }
    }

    void bothUseTheSameFileForTheUser()
    {
        // The organisation and application names make up the path below XDG_CONFIG_HOME, which
        // initTestCase() has pointed at the temporary folder. The object is asked for its file
        // name and writes nothing.
        const QSettings window(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vr52lq"),
                               QStringLiteral("vr52lq"));
        // Spelled alike: the core names it with the platform's separators.
        QCOMPARE(QDir::toNativeSeparators(window.fileName()).toStdString(), vr52lq::PortSettingsPath());
    }

private:
    QTemporaryDir dir_;
};

// QSettings needs no window, so no QApplication is made.
QTEST_GUILESS_MAIN(PortSettingsQSettingsTest)
#include "port_settings_qsettings_test.moc"
