// "Gravar log da sessão": the memo lines and the monitor's frames go to the
// day's file while the window runs, an unwritable folder is said once, and
// the choice is kept for the user.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "form_fixture.h"
#include "session_log_sink.h"
#include "text_edge.h"
#include "window_settings.h"

class SessionLogGroupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // What an earlier run of these tests remembered is not this run's.
        QFile::remove(console::WindowSettingsFile());
    }
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void offUntilTurnedOnAndRememberedWithItsFolder();
    void memoLinesAndMonitorFramesAreInTheDaysFileWhileTheWindowRuns();
    void anUnwritableFolderIsSaidOnceAndTheWindowGoesOn();

private:
    template <typename T>
    T* find(const char* name)
    {
        T* widget = f_.form->findChild<T*>(QString::fromUtf8(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    void logTo(const QString& folder)
    {
        find<QLineEdit>("edLOG")->setText(folder);
        emit find<QLineEdit>("edLOG")->editingFinished();
        find<QCheckBox>("ckLOG")->setChecked(true);
    }

    // Every log file in `folder` (a test near midnight may span two), each
    // line checked for its stamp and port and given without them.
    static QStringList loggedLines(const QString& folder)
    {
        static const QRegularExpression stamped(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} COM1 (.*)$"));
        QStringList lines;
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("vr52lq-*.log")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = console::FromWin1252(file.readAll().toStdString());
            for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                const QRegularExpressionMatch match = stamped.match(line);
                lines << (match.hasMatch() ? match.captured(1) : QStringLiteral("SEM CARIMBO: ") + line);
            }
        }
        return lines;
    }

    static bool anyContains(const QStringList& lines, const QString& part)
    {
        for (const QString& line : lines)
            if (line.contains(part))
                return true;
        return false;
    }

    FormFixture f_;
};

void SessionLogGroupTest::offUntilTurnedOnAndRememberedWithItsFolder()
{
    QVERIFY(!find<QCheckBox>("ckLOG")->isChecked());
    QVERIFY(!console::window_log::On());
    QVERIFY(QDir::fromNativeSeparators(find<QLineEdit>("edLOG")->text()).endsWith(QStringLiteral("vr52lq/logs")));

    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("escolhida"));
    ui_hooks::chooseFolder = [chosen](const QString&) { return chosen; };
    find<QPushButton>("btLOG")->click();
    find<QCheckBox>("ckLOG")->setChecked(true);
    QVERIFY(console::window_log::On());
    QVERIFY(find<QLabel>("lbLOG")->text().contains(QDir::toNativeSeparators(chosen)));

    f_.tearDown(); // the window closes, and a new run opens it
    QVERIFY(!console::window_log::On());
    f_.setUp();
    QVERIFY(find<QCheckBox>("ckLOG")->isChecked());
    QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>("edLOG")->text()), chosen);
    QVERIFY(console::window_log::On());

    find<QCheckBox>("ckLOG")->setChecked(false);
    QVERIFY(!console::window_log::On());
    f_.tearDown();
    f_.setUp();
    QVERIFY(!find<QCheckBox>("ckLOG")->isChecked());
}

void SessionLogGroupTest::memoLinesAndMonitorFramesAreInTheDaysFileWhileTheWindowRuns()
{
    QTemporaryDir dir;
    logTo(dir.path());
    f_.sim->setTag("0012345678");
    const qsizetype before = FormFixture::lines(f_.form->Memo1).size(); // the memo's own first text
    find<QPushButton>("Button1")->click();
    QTRY_VERIFY(f_.form->Memo1->toPlainText().contains(QStringLiteral("Hexa: 0012345678")));
    // The window still runs: what is in the file was handed to the system.
    const QStringList shown = FormFixture::lines(f_.form->Memo1).mid(before);
    QVERIFY(shown.size() >= 2);
    for (const QString& line : shown)
        QTRY_VERIFY2(loggedLines(dir.path()).contains(line), qPrintable(line));
    QTRY_VERIFY(anyContains(loggedLines(dir.path()), U(" TX AA genérica | B Leitura de tag")));
    QTRY_VERIFY(anyContains(loggedLines(dir.path()), U(" RX AA genérica | resposta a B Leitura de tag")));
    QVERIFY2(!anyContains(loggedLines(dir.path()), QStringLiteral("SEM CARIMBO")),
             qPrintable(loggedLines(dir.path()).join(QLatin1Char('\n'))));
    QVERIFY(f_.messages.isEmpty());
}

void SessionLogGroupTest::anUnwritableFolderIsSaidOnceAndTheWindowGoesOn()
{
    QTemporaryDir dir;
    // A folder under a plain file can be neither made nor written, whoever runs the test.
    QFile plain(dir.filePath(QStringLiteral("arquivo")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    logTo(dir.filePath(QStringLiteral("arquivo/logs")));
    f_.sim->setTag("0012345678");
    for (int i = 0; i < 2; ++i) {
        find<QPushButton>("Button1")->click();
        QTRY_COMPARE(f_.form->Memo1->toPlainText().count(QStringLiteral("Hexa: 0012345678")), i + 1);
    }
    QCOMPARE(f_.form->Memo1->toPlainText().count(U("log da sessão")), 1);
    QVERIFY(find<QLabel>("lbLOG")->text().contains(U("log da sessão")));
    QVERIFY(f_.messages.isEmpty());
    QVERIFY(f_.errors.isEmpty());
}

QTEST_MAIN(SessionLogGroupTest)
#include "session_log_group_test.moc"
