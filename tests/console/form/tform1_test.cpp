/*
 * Works the main window as a technician would, setting and clicking its real widgets, and checks
 * what reached the simulated reader, which boxes came up and what state the form and port were
 * left in. The fixture f_ holds the form, the simulator and the collected messages and errors, and
 * is set up and torn down around each test. The port, head address, baud rate and master link
 * settings are shared globals of vr52lq, not part of the form, so several tests check them beside
 * the widgets. Trace sinks let a test count port opens or step in during an exchange.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "exchange/frame_exchange.h"
#include "form_fixture.h"
#include "monitor/frame_monitor_panel.h"
#include "link/tick_count.h"
#include "link/trace.h"
#include "window_services.h"

using vr52sim::Fault;

// Qt Test runs the private slots as tests, in the order declared here, with init() and cleanup()
// around each one and around each row of a data-driven one. A slot ending in _data only supplies
// rows to the test it is named after, so a helper must not be declared among the slots.
class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void eachTabShowsItsOwnControls();
    void everyLogIsDrawnInFixedPitch();
    void defaultsAreAppliedAtFirstShowing();
    void choicesSurviveMessageBoxesAndShowingAgain();
    void portAndHeadChoicesReachTheNextFrame_data();
    void portAndHeadChoicesReachTheNextFrame();
    void masterLinkFollowsItsCheckBox();
    void versionButtonsDoNothing();
    void timingLineSurvivesCounterWrap();
    void conversionErrorLeavesNoPortOpenAndNormalCursor_data();
    void conversionErrorLeavesNoPortOpenAndNormalCursor();
    void failedLoopStartChangesNothing();
    void closingStopsRunningLoopsAndClosesPort();

private:
    // Looks the form up on each call, so it follows when a test replaces f_.form; a reference kept
    // from before the replacement would dangle.
    TForm1& form() { return *f_.form; }
    vr52sim::SimulatedReader& sim() { return *f_.sim; }
    FormFixture f_;
};

void TForm1Test::eachTabShowsItsOwnControls()
{
    QCOMPARE(form().windowTitle(), QStringLiteral("Terminal VR52LQ"));
    QCOMPARE(form().PageControl1->currentIndex(), 0);
    // The tab a technician picks by its caption shows that tab's work.
    const std::pair<const char*, QWidget*> tabs[] = {
        {"Modo Slave", form().Button2},      {"Modo Master", form().btCAP},  {"Configurações", form().cbSER},
        {"Lista de Tags", form().Button22}, {"Tag Ativo", form().Button28}, {"Número de Série", form().Button31}};
    // The counts must agree, so a tab added to the form needs its line in the list above.
    QCOMPARE(form().PageControl1->count(), int(std::size(tabs)));
    for (const auto& [caption, control] : tabs) {
        // The tab is found by its caption, not its place, so tabs may be reordered. An index still
        // at -1 means that no tab has this caption.
        int index = -1;
        for (int i = 0; i < form().PageControl1->count(); ++i)
            if (form().PageControl1->tabText(i) == U(caption))
                index = i;
        QVERIFY2(index >= 0, caption);
        form().PageControl1->setCurrentIndex(index);
        QTRY_VERIFY2(control->isVisible(), caption);
        // The other tabs' controls must be out of sight, which also catches one placed outside the
        // tabs.
        for (const auto& [otherCaption, other] : tabs)
            QVERIFY2(other == control || !other->isVisible(), otherCaption);
    }
}

void TForm1Test::everyLogIsDrawnInFixedPitch()
{
    // What a person sees: a narrow letter takes the room of a wide one, so
    // bytes and frames line up in columns whatever fonts the machine has.
    const std::pair<const char*, QWidget*> logs[] = {
        {"Memo2", form().Memo2}, {"Memo4", form().Memo4}, {"tvFRAMES", form().FrameMonitor1->tvFRAMES}};
    for (const auto& [name, log] : logs) {
        // Measures the letters instead of trusting the family name, since the system may put
        // another font in the place of the one asked for.
        const QFontMetrics metrics(log->font());
        QVERIFY2(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')),
                 qPrintable(QStringLiteral("%1: %2").arg(name, QFontInfo(log->font()).family())));
    }
    QCOMPARE(form().Memo2->font().pointSize(), 12);
}

void TForm1Test::defaultsAreAppliedAtFirstShowing()
{
    // The fixture's form may already have been shown, so a new one is made, and FormCreate() is
    // called by hand before the first show().
    f_.form = std::make_unique<TForm1>();
    TForm1& w = form();
    w.FormCreate();
    // Whatever came before, the first showing sets the shared settings.
    w.PortNumber = 5;
    // The values set before show() differ from the defaults, so a default found afterwards was put
    // there by the showing.
    vr52lq::HeadAddress = 0x81;
    vr52lq::BaudRate = 9600;
    vr52lq::MasterLink = true;
    w.CaptureRunning = w.SlavePolling = w.TagTestRunning = w.SequenceRunning = true;
    w.cbSER->setCurrentIndex(4);
    w.cbCAB->setCurrentIndex(2);
    w.cbPROT->setCurrentIndex(2);
    w.rbPROT3->setChecked(true);
    w.rbPROT1->setChecked(true); // and back: the confirmation buttons follow
    w.Edit1->setText("777");
    w.PortNumber = 5; // the selection changes above were the technician's

    w.show();

    QCOMPARE(w.PortNumber, 1);
    QCOMPARE(w.cbSER->currentIndex(), 0);
    QCOMPARE(w.cbCAB->currentIndex(), 0);
    QCOMPARE(vr52lq::HeadAddress, uint8_t{0xAA});
    QCOMPARE(vr52lq::BaudRate, 19200);
    QCOMPARE(w.cbPROT->currentIndex(), 0);
    QVERIFY(!w.rbCONF1->isEnabled() && !w.rbCONF2->isEnabled() && !w.rbCONF3->isEnabled());
    QVERIFY(!w.CaptureRunning && !w.SlavePolling && !w.TagTestRunning);
    QVERIFY(!vr52lq::MasterLink);
    QVERIFY(!w.cbMTR->isChecked());
    // Left alone: the sequence flag and what the technician typed.
    QVERIFY(w.SequenceRunning);
    // Lowered by hand, as the showing left it set and no sequence was started behind it.
    w.SequenceRunning = false;
    QCOMPARE(w.Edit1->text(), QStringLiteral("777"));
    QVERIFY(w.TagTestLog.empty());
}

void TForm1Test::choicesSurviveMessageBoxesAndShowingAgain()
{
    // List positions count from 0: position 2 is COM 3, and position 3 of the heads is address
    // 0x82.
    form().cbSER->setCurrentIndex(2);
    form().cbCAB->setCurrentIndex(3);
    form().cbPROT->setCurrentIndex(1);
    form().cbMTR->setChecked(true);

    // A real message box, closed as the technician would close it.
    ui_hooks::ResetToDefaults();
    // ShowMessage() does not return until the box is closed, so the closing is queued first and
    // runs inside the box's own event loop. Queued after it, the test would hang.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    form().Window().ShowMessage(QStringLiteral("ok"));
    // The first showing applies the defaults; this second one must leave the choices alone.
    form().hide();
    form().show();

    QCOMPARE(form().PortNumber, 3);
    QCOMPARE(vr52lq::HeadAddress, uint8_t{0x82});
    QCOMPARE(form().cbPROT->currentIndex(), 1);
    QVERIFY(vr52lq::MasterLink);
}

void TForm1Test::portAndHeadChoicesReachTheNextFrame_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("head");
    QTest::addColumn<int>("address");
    // Every COM number, and every head of the list beside one of them.
    const int addresses[] = {0xAA, 0x80, 0x81, 0x82, 0x83};
    for (int port = 1; port <= 8; ++port) {
        // Walks the heads along with the ports, so ports 1 to 5 cover all five heads and eight
        // rows do instead of forty. For COM 7 it gives (7 - 1) % 5 = 1, address 0x80.
        const int head = (port - 1) % 5;
        QTest::addRow("COM %d, head %02X", port, addresses[head]) << port << head << addresses[head];
    }
}

void TForm1Test::portAndHeadChoicesReachTheNextFrame()
{
    QFETCH(int, port);
    QFETCH(int, head);
    QFETCH(int, address);
    // Only the chosen port leads to the reader; the others lead nowhere.
    for (int other = 1; other <= 8; ++other)
        vr52lq::SetPortDevice(other, other == port ? sim().DevicePath() : "/nonexistent/vr52lq-tty");
    // The simulator takes the same address as the one chosen in the form, so that it answers the
    // frame.
    sim().setHeadAddress(static_cast<uint8_t>(address));
    form().cbSER->setCurrentIndex(port - 1);
    form().cbCAB->setCurrentIndex(head);
    QCOMPARE(form().cbSER->currentText(), QStringLiteral("COM %1").arg(port));

    form().Button2->click();

    QCOMPARE(f_.messages, QStringList());
    const auto requests = sim().Requests();
    QCOMPARE(requests.size(), std::size_t{1});
    // A request starts with STX, the head address, 1E and the command letter, so the address is
    // byte 1 and the H of the beep is byte 3.
    QCOMPARE(requests[0][1], uint8_t(address));
    QCOMPARE(requests[0][3], uint8_t{'H'});
    QCOMPARE(sim().beeps(), 1);
}

void TForm1Test::masterLinkFollowsItsCheckBox()
{
    form().cbMTR->click();
    QVERIFY(vr52lq::MasterLink);
    form().Button2->click();
    QVERIFY(f_.messages.isEmpty());
    // The handshake byte goes ahead of the frame.
    const auto received = sim().ReceivedBytes();
    // Checked before the indexing below. With the link off, the frame's STX would be the first
    // byte.
    QVERIFY(received.size() > 2);
    QCOMPARE(received[0], uint8_t{0xAA});
    QCOMPARE(received[1], vr52lq::STX);

    form().cbMTR->click();
    QVERIFY(!vr52lq::MasterLink);
}

void TForm1Test::versionButtonsDoNothing()
{
    // Some text is put in first, so that a button clearing or rewriting the field would be
    // noticed.
    form().Edit9->setText("12.34");
    form().Button24->click();
    form().Button27->click();
    QVERIFY(sim().ReceivedBytes().empty());
    QVERIFY(f_.messages.isEmpty() && f_.errors.isEmpty());
    QVERIFY(!vr52lq::PortOpen);
    QCOMPARE(form().Edit9->text(), QStringLiteral("12.34"));
}

void TForm1Test::timingLineSurvivesCounterWrap()
{
    // The counter stands just below its wrap when the exchange starts and
    // has passed it 512 ms later when the exchange ends.
    vr52lq::SetTickOffsetForTesting(0);
    // Worked out with the offset at 0, so the counter is read bare. The sum then stands at
    // 0xFFFFFF00, 256 below the wrap; 512 later it is 0x00000100, and the unsigned difference is
    // still 0x200 = 512.
    const uint32_t offset = 0xFFFFFF00u - vr52lq::GetTickCount();
    vr52lq::SetTickOffsetForTesting(offset);
    // The write falls between the two readings of the counter, so the jump lands inside the
    // measured time. The sink sets a fixed value instead of adding to the last one, so a second
    // write would not jump again.
    vr52lq::SetTraceSink([offset](const vr52lq::TraceEvent& e) {
        if (e.kind == vr52lq::TraceKind::Write)
            vr52lq::SetTickOffsetForTesting(offset + 512);
    });
    form().Button6->click();
    vr52lq::SetTraceSink(nullptr);
    QVERIFY(f_.messages.isEmpty() && f_.errors.isEmpty());
    const QString line = FormFixture::lines(form().Memo1).last();
    QVERIFY2(line.startsWith("Tempo: ") && line.endsWith(" mS"), qPrintable(line));
    // Cuts out the number: 7 characters of "Tempo: " before it and 3 of " mS" after it. "Tempo:
    // 512 mS" has 13, which leaves 3 digits.
    const int ms = line.mid(7, line.size() - 10).toInt();
    // The jump gives at least 512; the exchange itself may add up to a second of real time.
    QVERIFY2(ms >= 512 && ms < 1512, qPrintable(line));
}

void TForm1Test::conversionErrorLeavesNoPortOpenAndNormalCursor_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    // Some buttons open the port and then convert the text, others convert first. The test expects
    // one open or none accordingly, and a closed port in both cases.
    QTest::addColumn<bool>("opensFirst");
    QTest::addColumn<QString>("shown"); // what the error box quotes
    QTest::newRow("pulse, after opening") << "Button5" << "Edit1" << "abc" << true << "'abc'";
    QTest::newRow("pulse, accented text") << "Button5" << "Edit1" << U("1ç") << true << U("'1ç'");
    // The check mark has no place in Windows-1252 and is quoted as a question mark, while the ç of
    // the row above is kept.
    QTest::newRow("pulse, no Windows-1252 form") << "Button5" << "Edit1" << U("1✓") << true << "'1?'";
    QTest::newRow("timeout, before opening") << "Button17" << "Edit8" << "4 5" << false << "'4 5'";
    QTest::newRow("head, 16 hex digits") << "Button7" << "Edit2" << "1234567890ABCDEF" << true << "15";
    QTest::newRow("relay time, before opening") << "Button26" << "Edit7" << "abc" << false << "'abc'";
}

void TForm1Test::conversionErrorLeavesNoPortOpenAndNormalCursor()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, opensFirst);
    QFETCH(QString, shown);
    int opens = 0;
    // Counts the opens as they happen, since PortOpen afterwards cannot tell a port opened and
    // closed again from one never opened.
    vr52lq::SetTraceSink([&opens](const vr52lq::TraceEvent& e) { opens += e.kind == vr52lq::TraceKind::Open; });
    // The rows name the widgets by object name. findChild() returns null for an unknown one, so a
    // misspelt row would crash here.
    form().findChild<QLineEdit*>(edit)->setText(text);

    form().findChild<QPushButton*>(button)->click();

    // Removed before the first check, because a failing check returns at once and the sink would
    // keep a reference to the dead local opens.
    vr52lq::SetTraceSink(nullptr);
    QCOMPARE(f_.errors.size(), 1);
    QVERIFY2(f_.errors[0].contains(shown), qPrintable(f_.errors[0]));
    QVERIFY(f_.messages.isEmpty());
    QVERIFY(sim().Requests().empty()); // the command itself never went out
    QCOMPARE(opens, opensFirst ? 1 : 0);
    QVERIFY(!vr52lq::PortOpen);
    // Null means that no override is left, so a wait cursor set during the command has been taken
    // back.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TForm1Test::failedLoopStartChangesNothing()
{
    // With COM 1 leading nowhere, both loops fail at the open. Each has its own message, and the
    // button's caption, the flag and the timer must stay as they were.
    FormFixture::unplugCom1();
    form().rbPROT1->setChecked(true);

    form().btCAP->click();
    QCOMPARE(f_.messages, QStringList{U("Não foi possível abrir a porta serial!!")});
    QCOMPARE(form().btCAP->text(), QStringLiteral("Iniciar Captura"));
    QVERIFY(!form().CaptureRunning && !form().Timer1->isActive());
    // A capture that failed to start must not leave another speed behind for the commands that
    // follow.
    QCOMPARE(vr52lq::BaudRate, 19200);
    QVERIFY(form().Panel3->isEnabled());

    f_.messages.clear();
    form().Button34->click();
    QCOMPARE(f_.messages, QStringList{U("Erro ao abrir a serial!!")});
    QCOMPARE(form().Button34->text(), QStringLiteral("Start Slave"));
    QVERIFY(!form().SlavePolling && !form().Timer4->isActive());
    // The log still holds just its initial text, so the failed start wrote nothing to it.
    QCOMPARE(FormFixture::lines(form().Memo1), QStringList{"Memo1"});
}

void TForm1Test::closingStopsRunningLoopsAndClosesPort()
{
    sim().setTag("0000000001");
    form().Button34->click();
    // Makes sure the loop really runs first; otherwise the checks after close() would pass on a
    // form that never started it.
    QVERIFY(form().SlavePolling && vr52lq::PortOpen);
    form().close();
    QVERIFY(!form().Timer4->isActive());
    QVERIFY(!form().SlavePolling);
    QVERIFY(!vr52lq::PortOpen);
}

QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
