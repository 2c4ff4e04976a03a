#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "exchange/frame_exchange.h"
#include "form_fixture.h"
#include "link/tick_count.h"
#include "link/trace.h"
#include "window_services.h"

using vr52sim::Fault;

class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void windowHasItsTabsAndTimers();
    void defaultsAreAppliedAtFirstShowing();
    void choicesSurviveMessageBoxesAndShowingAgain();
    void portAndHeadChoicesReachTheNextFrame();
    void masterLinkFollowsItsCheckBox();
    void versionButtonsDoNothing();
    void timingLineSurvivesCounterWrap();
    void conversionErrorLeavesNoPortOpenAndNormalCursor_data();
    void conversionErrorLeavesNoPortOpenAndNormalCursor();
    void failedLoopStartChangesNothing();
    void closingStopsRunningLoopsAndClosesPort();

private:
    TForm1& form() { return *f_.form; }
    vr52sim::SimulatedReader& sim() { return *f_.sim; }
    FormFixture f_;
};

void TForm1Test::windowHasItsTabsAndTimers()
{
    QCOMPARE(form().windowTitle(), QStringLiteral("Terminal VR52LQ"));
    QCOMPARE(form().size(), QSize(800, 600));
    const QStringList captions = {"Modo Slave",    "Modo Master", "Configurações",
                                  "Lista de Tags", "Tag Ativo",   "Número de Série"};
    QCOMPARE(form().PageControl1->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(form().PageControl1->tabText(i), captions[i]);
        QCOMPARE(form().PageControl1->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
    }
    QCOMPARE(form().PageControl1->currentIndex(), 0);

    const std::pair<QTimer*, int> timers[] = {
        {form().Timer1, 100}, {form().Timer2, 2000}, {form().Timer3, 1000}, {form().Timer4, 500}};
    for (const auto& [timer, interval] : timers) {
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), interval);
    }
    QStringList ports;
    for (int i = 0; i < form().cbSER->count(); ++i)
        ports << form().cbSER->itemText(i);
    QCOMPARE(ports, QStringList({"COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6", "COM 7", "COM 8"}));
    QStringList heads;
    for (int i = 0; i < form().cbCAB->count(); ++i)
        heads << form().cbCAB->itemText(i);
    QCOMPARE(heads, QStringList({U("Genérica"), "$80", "$81", "$82", "$83"}));
    QVERIFY(form().findChild<QPushButton*>("Button24"));
    QCOMPARE(form().findChild<QLineEdit*>("Edit9")->text(), QStringLiteral("Edit9"));
}

void TForm1Test::defaultsAreAppliedAtFirstShowing()
{
    f_.form = std::make_unique<TForm1>();
    TForm1& w = form();
    w.FormCreate();
    // Whatever came before, the first showing sets the shared settings.
    w.PortNumber = 5;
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
    w.SequenceRunning = false;
    QCOMPARE(w.Edit1->text(), QStringLiteral("777"));
    QVERIFY(w.TagTestLog.empty());
}

void TForm1Test::choicesSurviveMessageBoxesAndShowingAgain()
{
    form().cbSER->setCurrentIndex(2);
    form().cbCAB->setCurrentIndex(3);
    form().cbPROT->setCurrentIndex(1);
    form().cbMTR->setChecked(true);

    // A real message box, closed as the technician would close it.
    ui_hooks::ResetToDefaults();
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    form().Window().ShowMessage(QStringLiteral("ok"));
    form().hide();
    form().show();

    QCOMPARE(form().PortNumber, 3);
    QCOMPARE(vr52lq::HeadAddress, uint8_t{0x82});
    QCOMPARE(form().cbPROT->currentIndex(), 1);
    QVERIFY(vr52lq::MasterLink);
}

void TForm1Test::portAndHeadChoicesReachTheNextFrame()
{
    FormFixture::unplugCom1();
    vr52lq::SetPortDevice(5, sim().DevicePath());
    sim().setHeadAddress(0x82);
    form().cbSER->setCurrentIndex(4); // "COM 5"
    form().cbCAB->setCurrentIndex(3); // "$82"

    form().Button2->click();

    QVERIFY(f_.messages.isEmpty());
    const auto requests = sim().Requests();
    QCOMPARE(requests.size(), std::size_t{1});
    QCOMPARE(requests[0][1], uint8_t{0x82});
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
    QVERIFY(received.size() > 2);
    QCOMPARE(received[0], uint8_t{0xAA});
    QCOMPARE(received[1], vr52lq::STX);

    form().cbMTR->click();
    QVERIFY(!vr52lq::MasterLink);
}

void TForm1Test::versionButtonsDoNothing()
{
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
    const uint32_t offset = 0xFFFFFF00u - vr52lq::GetTickCount();
    vr52lq::SetTickOffsetForTesting(offset);
    vr52lq::SetTraceSink([offset](const vr52lq::TraceEvent& e) {
        if (e.kind == vr52lq::TraceKind::Write)
            vr52lq::SetTickOffsetForTesting(offset + 512);
    });
    form().Button6->click();
    vr52lq::SetTraceSink(nullptr);
    QVERIFY(f_.messages.isEmpty() && f_.errors.isEmpty());
    const QString line = FormFixture::lines(form().Memo1).last();
    QVERIFY2(line.startsWith("Tempo: ") && line.endsWith(" mS"), qPrintable(line));
    const int ms = line.mid(7, line.size() - 10).toInt();
    QVERIFY2(ms >= 512 && ms < 1512, qPrintable(line));
}

void TForm1Test::conversionErrorLeavesNoPortOpenAndNormalCursor_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opensFirst");
    QTest::addColumn<QString>("shown"); // what the error box quotes
    QTest::newRow("pulse, after opening") << "Button5" << "Edit1" << "abc" << true << "'abc'";
    QTest::newRow("pulse, accented text") << "Button5" << "Edit1" << U("1ç") << true << U("'1ç'");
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
    vr52lq::SetTraceSink([&opens](const vr52lq::TraceEvent& e) { opens += e.kind == vr52lq::TraceKind::Open; });
    form().findChild<QLineEdit*>(edit)->setText(text);

    form().findChild<QPushButton*>(button)->click();

    vr52lq::SetTraceSink(nullptr);
    QCOMPARE(f_.errors.size(), 1);
    QVERIFY2(f_.errors[0].contains(shown), qPrintable(f_.errors[0]));
    QVERIFY(f_.messages.isEmpty());
    QVERIFY(sim().Requests().empty()); // the command itself never went out
    QCOMPARE(opens, opensFirst ? 1 : 0);
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TForm1Test::failedLoopStartChangesNothing()
{
    FormFixture::unplugCom1();
    form().rbPROT1->setChecked(true);

    form().btCAP->click();
    QCOMPARE(f_.messages, QStringList{U("Não foi possível abrir a porta serial!!")});
    QCOMPARE(form().btCAP->text(), QStringLiteral("Iniciar Captura"));
    QVERIFY(!form().CaptureRunning && !form().Timer1->isActive());
    QCOMPARE(vr52lq::BaudRate, 19200);
    QVERIFY(form().Panel3->isEnabled());

    f_.messages.clear();
    form().Button34->click();
    QCOMPARE(f_.messages, QStringList{U("Erro ao abrir a serial!!")});
    QCOMPARE(form().Button34->text(), QStringLiteral("Start Slave"));
    QVERIFY(!form().SlavePolling && !form().Timer4->isActive());
    QCOMPARE(FormFixture::lines(form().Memo1), QStringList{"Memo1"});
}

void TForm1Test::closingStopsRunningLoopsAndClosesPort()
{
    sim().setTag("0000000001");
    form().Button34->click();
    QVERIFY(form().SlavePolling && vr52lq::PortOpen);
    form().close();
    QVERIFY(!form().Timer4->isActive());
    QVERIFY(!form().SlavePolling);
    QVERIFY(!vr52lq::PortOpen);
}

QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
