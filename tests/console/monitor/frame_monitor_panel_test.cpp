#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <thread>

#include "form_fixture.h"
#include "link/trace.h"
#include "monitor/frame_monitor_panel.h"
#include "monitor/monitor_place.h"
#include "monitor/frame_table_model.h"
#include "text/messages.h"

using vr52sim::Fault;
using Column = FrameTableModel::Column;

namespace {
// How long the window may go without handling its events while a thread
// floods it with lines. On a quiet machine it stays under 30 ms (several times
// that with the sanitizers); the flooding thread keeps one core busy, so on a
// loaded two-core machine running tests side by side the window's thread is
// at times simply not scheduled, and the bound leaves room for that.
#ifdef __SANITIZE_ADDRESS__
constexpr qint64 kResponsiveMs = 1000;
#else
constexpr qint64 kResponsiveMs = 400;
#endif
} // namespace

class FrameMonitorPanelTest : public QObject {
    Q_OBJECT

private slots:
    // The monitor's remembered place goes to a settings folder of the test's own.
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void init()
    {
        f_.setUp();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { f_.tearDown(); }

    void f12ShowsAndHidesIt();
    void opensWhereItWasLeft();
    void beepShowsRequestAndReplyDecoded();
    void failedReadIsMarked();
    void captureIsCutByTheChosenProtocol();
    void keepsTheLastLinesWhileStayingResponsive();
    void listUploadShowsItsRecords();
    void savesTheLogWholeAndClears();

private:
    TForm1& form() { return *f_.form; }
    FrameMonitorPanel& panel() { return *f_.form->FrameMonitor1; }
    FrameTableModel& model() { return panel().Model(); }
    QString cell(int row, int column) { return model().index(row, column).data().toString(); }
    int rowWhere(int column, const QString& text);
    bool anyRowContains(int column, const QString& text);
    void uploadList(const QString& folder);
    void click(const char* button) { form().findChild<QPushButton*>(button)->click(); }
    FormFixture f_;
    QTemporaryDir config_;
};

int FrameMonitorPanelTest::rowWhere(int column, const QString& text)
{
    for (int row = 0; row < model().rowCount(); ++row)
        if (cell(row, column) == text)
            return row;
    return -1;
}

bool FrameMonitorPanelTest::anyRowContains(int column, const QString& text)
{
    for (int row = 0; row < model().rowCount(); ++row)
        if (cell(row, column).contains(text))
            return true;
    return false;
}

void FrameMonitorPanelTest::uploadList(const QString& folder)
{
    const QString chosen = QDir(folder).filePath(QStringLiteral("lista.txt"));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("VR52LQ\r\n9BEA01*PORTARIA\r\n9BEA02*DOCA 2\r\n");
    file.close();
    ui_hooks::openFileName = [chosen] { return chosen; };
    const qsizetype before = f_.messages.size();
    click("Button22");
    QCOMPARE(f_.messages.size(), before + 1);
    QCOMPARE(f_.messages.last(), U(vr52lq::msg::kListWritten));
}

void FrameMonitorPanelTest::f12ShowsAndHidesIt()
{
    QVERIFY(panel().isHidden());
    QTest::keyClick(&form(), Qt::Key_F12);
    QVERIFY(panel().isVisible() && panel().isWindow());
    QCOMPARE(form().size(), QSize(800, 600)); // the tabs keep their room
    panel().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel()));
    QTest::keyClick(panel().tvFRAMES, Qt::Key_F12);
    QVERIFY(panel().isHidden());
    QTest::keyClick(form().PageControl1, Qt::Key_F12);
    QVERIFY(panel().isVisible());
    panel().btOCULTA->click();
    QVERIFY(panel().isHidden());
}

// Moved and resized by the technician, it opens there again, in this run and
// in the next.
void FrameMonitorPanelTest::opensWhereItWasLeft()
{
    QFile::remove(console::WindowPlacesFile());
    QTest::keyClick(&form(), Qt::Key_F12);
    QVERIFY(panel().isVisible());
    const QRect left(40, 260, 600, 220);
    panel().setGeometry(left);
    QTest::keyClick(&form(), Qt::Key_F12);
    QVERIFY(panel().isHidden());
    QTest::keyClick(&form(), Qt::Key_F12);
    QCOMPARE(panel().geometry(), left);

    const QRect later(10, 300, 700, 250);
    panel().setGeometry(later);
    f_.tearDown(); // the program ends with the monitor open
    init();
    QTest::keyClick(&form(), Qt::Key_F12);
    QCOMPARE(panel().geometry(), later);
}

void FrameMonitorPanelTest::beepShowsRequestAndReplyDecoded()
{
    QTest::keyClick(&form(), Qt::Key_F12);
    click("Button2");
    QTRY_VERIFY(rowWhere(Column::Command, U("resposta a H Bipe")) >= 0);
    const int tx = rowWhere(Column::Command, U("H Bipe"));
    const int rx = rowWhere(Column::Command, U("resposta a H Bipe"));
    QVERIFY(tx >= 0 && tx < rx);
    QCOMPARE(cell(tx, Column::Direction), QStringLiteral("TX"));
    QCOMPARE(cell(tx, Column::Head), U("AA genérica"));
    QCOMPARE(cell(tx, Column::Checksum), U("soma 31 certa"));
    QCOMPARE(cell(rx, Column::Direction), QStringLiteral("RX"));
    QCOMPARE(cell(rx, Column::DataText), QStringLiteral("OK"));
    QCOMPARE(cell(rx, Column::Meaning), QStringLiteral("OK"));
    QVERIFY(cell(rx, Column::Mark).isEmpty());
    // Direction by colour, the raw bytes on demand.
    QVERIFY(model().index(tx, 0).data(Qt::ForegroundRole) != model().index(rx, 0).data(Qt::ForegroundRole));
    QVERIFY(model().index(tx, Column::Meaning).data(Qt::ToolTipRole).toString().contains(
        QStringLiteral("bytes: 02 AA 1E 48 00 1C 03 31 04")));
    panel().tvFRAMES->setCurrentIndex(model().index(tx, Column::Command));
    QVERIFY(panel().edBYTES->text().endsWith(QStringLiteral("bytes: 02 AA 1E 48 00 1C 03 31 04")));
}

void FrameMonitorPanelTest::failedReadIsMarked()
{
    f_.sim->setTag("0012345678");
    f_.sim->InjectNext(Fault::BadChecksum);
    click("Button1");
    QTRY_VERIFY(rowWhere(Column::Meaning, U("falha: byERR = 08 (soma da resposta não confere)")) >= 0);
    QCOMPARE(f_.messages, QStringList{U("Erro de comunicação!! byERR = 08")});
    const int failure = rowWhere(Column::Meaning, U("falha: byERR = 08 (soma da resposta não confere)"));
    const int reply = rowWhere(Column::Command, U("resposta a B Leitura de tag"));
    QVERIFY(reply >= 0 && reply < failure);
    QCOMPARE(cell(reply, Column::Checksum), U("soma F8 errada, deveria ser F7"));
    for (int row : {reply, failure}) {
        QCOMPARE(cell(row, Column::Mark), QStringLiteral("!"));
        QVERIFY(model().index(row, Column::Time).data(Qt::BackgroundRole).isValid());
    }
    QVERIFY(!model().index(rowWhere(Column::Command, U("B Leitura de tag")), 0).data(Qt::BackgroundRole).isValid());
}

// A frame of the standard protocol whose tag is not all hexadecimal digits
// would pass for the other protocols' form: the monitor cuts frames by the
// protocol the capture tab chose.
void FrameMonitorPanelTest::captureIsCutByTheChosenProtocol()
{
    form().btCAP->click();
    f_.sim->StartMaster(0, "00123456ZZ", 50, 2);
    QTRY_COMPARE_WITH_TIMEOUT(form().Memo2->toPlainText().count("TAG: 00123456ZZ"), 2, 10000);
    form().btCAP->click();
    QTRY_VERIFY_WITH_TIMEOUT(!vr52lq::PortOpen, 10000);
    QTRY_COMPARE(model().rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(cell(row, Column::Command), U("tag capturado, protocolo 0 (Padrão)"));
        QVERIFY2(cell(row, Column::Meaning).contains(QStringLiteral("00123456ZZ")), qPrintable(cell(row, Column::Meaning)));
        QVERIFY(cell(row, Column::Mark).isEmpty());
    }
}

// Lines arrive from another thread, as from work done off the window's
// thread, far faster than any line rate.
void FrameMonitorPanelTest::keepsTheLastLinesWhileStayingResponsive()
{
    QTest::keyClick(&form(), Qt::Key_F12);
    click("Button2");
    QTRY_COMPARE(model().rowCount(), 2);
    const std::vector<uint8_t> request = model().Line(0).bytes;
    const std::vector<uint8_t> reply = model().Line(1).bytes;
    panel().btLIMPA->click();
    QCOMPARE(model().rowCount(), 0);

    constexpr int kLines = 25000;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> done = false;
    std::thread line([&] {
        for (int i = 0; i < kLines; ++i) {
            const bool tx = i % 2 == 0;
            vr52lq::Trace({tx ? vr52lq::TraceKind::Write : vr52lq::TraceKind::Read,
                           start + std::chrono::milliseconds(i), tx ? request : reply, {}, true, 0});
        }
        done = true;
    });
    QElapsedTimer sinceTick, all;
    all.start();
    qint64 longestWait = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, sinceTick.restart());
    });
    sinceTick.start();
    ticker.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(done && model().Log().Appended() == kLines, 60000);
    ticker.stop();
    line.join();
    qInfo("%d lines shown in %lld ms; the window waited at most %lld ms", kLines, all.elapsed(), longestWait);

    QVERIFY2(longestWait < kResponsiveMs, qPrintable(QStringLiteral("window held for %1 ms").arg(longestWait)));
    QCOMPARE(model().rowCount(), 10000);
    QCOMPARE(model().Line(9999).ms - model().Line(0).ms, 9999);
    QCOMPARE(cell(0, Column::Command), U("H Bipe"));
    QCOMPARE(cell(9999, Column::Command), U("resposta a H Bipe"));
    // It kept following the newest line.
    QScrollBar* bar = panel().tvFRAMES->verticalScrollBar();
    QTRY_COMPARE(bar->value(), bar->maximum());

    // Scrolled up, the technician keeps the lines being read while the
    // oldest give way below them.
    bar->setValue(5000);
    const int64_t reading = model().Line(5000).ms;
    for (int i = 0; i < 100; ++i)
        vr52lq::Trace({vr52lq::TraceKind::Write, start + std::chrono::milliseconds(kLines + i), request, {}, true, 0});
    QTRY_COMPARE(model().Log().Appended(), uint64_t{kLines + 100});
    QCOMPARE(bar->value(), 4900);
    QCOMPARE(model().Line(4900).ms, reading);
}

void FrameMonitorPanelTest::listUploadShowsItsRecords()
{
    QTemporaryDir folder;
    uploadList(folder.path());
    QTRY_VERIFY(anyRowContains(Column::Meaning, QStringLiteral("grava o bloco em $B000: 9BEA01*PORTARIA")));
    QVERIFY(anyRowContains(Column::Meaning, QStringLiteral("9BEA02*DOCA 2")));
    QVERIFY(!anyRowContains(Column::Mark, QStringLiteral("!")));
}

void FrameMonitorPanelTest::savesTheLogWholeAndClears()
{
    QTest::keyClick(&form(), Qt::Key_F12);
    click("Button2");
    f_.sim->setTag("0012345678");
    f_.sim->InjectNext(Fault::BadChecksum);
    click("Button1");
    QTRY_COMPARE(model().rowCount(), 5); // beep, its reply, read, its bad reply, the failure

    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("linha"));
    ui_hooks::saveFileName = [&] { return chosen; };
    panel().btSALVA->click();
    QFile file(chosen + QStringLiteral(".txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 5 + 4 + 1); // each line and the bytes of its frame (the failure has none), then the end
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < lines.size() - 1; ++i)
        QVERIFY(lines[i].endsWith('\r'));
    QVERIFY(lines[0].contains("TX AA gen\xE9rica | H Bipe"));
    QVERIFY(lines[1].endsWith("bytes: 02 AA 1E 48 00 1C 03 31 04\r"));
    QVERIFY(lines[8].startsWith("!") && lines[8].contains("byERR = 08"));

    // A folder that is not there: the error box, and nothing written.
    const QString nowhere = folder.filePath(QStringLiteral("falta/linha"));
    ui_hooks::saveFileName = [&] { return nowhere; };
    panel().btSALVA->click();
    QCOMPARE(f_.errors.size(), 1);
    QVERIFY(!QFile::exists(nowhere + QStringLiteral(".txt")));

    panel().btLIMPA->click();
    QCOMPARE(model().rowCount(), 0);
    QVERIFY(panel().edBYTES->text().isEmpty());
}

QTEST_MAIN(FrameMonitorPanelTest)
#include "frame_monitor_panel_test.moc"
