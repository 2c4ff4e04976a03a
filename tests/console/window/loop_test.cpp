#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

#include "form_fixture.h"
#include "link/serial_link.h"
#include "tabs/master/capture_summary_panel.h"
#include "window_services.h"

// The reader taken away in the middle of a loop, as a pulled adapter: its
// by-id link goes with the device and a new device comes back behind the
// same link. The loop says so once, waits with its counters and its memo,
// goes on when the device is back, and a stop click ends it meanwhile.
class LoopDeviceGoneTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loopWaitsAndGoesOnWhenTheReaderComesBack_data();
    void loopWaitsAndGoesOnWhenTheReaderComesBack();
    void captureCountsTheFramesFromBeforeAndAfterTheGap();
    void stoppingWhileItWaitsEndsTheLoop();

private:
    TForm1& form() { return *f_.form; }
    void plug() { linked_ = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link_}); }
    void startCapture();
    void verifyWaiting(QPushButton* button, const QPlainTextEdit* memo, QTimer* timer);
    static int count(const QPlainTextEdit* memo, const char* utf8)
    {
        return static_cast<int>(memo->toPlainText().count(QString::fromUtf8(utf8)));
    }
    static int goneLines(const QPlainTextEdit* memo) { return count(memo, "deixou de responder"); }
    static constexpr const char* kWaiting = "Dispositivo desconectado: aguardando que volte...";
    static constexpr const char* kBack = "Dispositivo de volta.";
    FormFixture f_;
    QTemporaryDir dir_;
    std::string link_;
    std::unique_ptr<vr52sim::SimulatedReader> linked_;
};

void LoopDeviceGoneTest::init()
{
    f_.setUp();
    link_ = dir_.filePath(QStringLiteral("com1")).toStdString();
    plug();
    vr52lq::SetPortDevice(1, link_);
}

void LoopDeviceGoneTest::cleanup()
{
    f_.tearDown();
    linked_.reset();
}

// Still its stop caption, the port closed and still claimed, retrying twice
// a second on its own timer.
void LoopDeviceGoneTest::verifyWaiting(QPushButton* button, const QPlainTextEdit* memo, QTimer* timer)
{
    QTRY_COMPARE_WITH_TIMEOUT(count(memo, kWaiting), 1, 5000);
    QCOMPARE(goneLines(memo), 1);
    QVERIFY(memo->toPlainText().contains(QString::fromStdString(link_)));
    QCOMPARE(button->toolTip(), U(kWaiting));
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(form().Window().LoopHoldsPort() && !form().Button2->isEnabled());
    QVERIFY(timer->isActive());
    QVERIFY(timer->interval() <= 500);
}

void LoopDeviceGoneTest::loopWaitsAndGoesOnWhenTheReaderComesBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("memo");
    QTest::newRow("Start Slave") << "Button34" << 4 << "Memo1";
    QTest::newRow("sequence") << "Button30" << 3 << "Memo4";
    QTest::newRow("page-write test") << "Button29" << 2 << "Memo4";
}

void LoopDeviceGoneTest::loopWaitsAndGoesOnWhenTheReaderComesBack()
{
    QFETCH(QString, button);
    QFETCH(int, timer);
    QFETCH(QString, memo);
    qputenv("VR52LQ_TAG_LOG", dir_.filePath(QStringLiteral("TAG_ATIVO.TXT")).toLocal8Bit());
    linked_->setTag("0000ABCDEF");
    auto* start = form().findChild<QPushButton*>(button);
    auto* log = form().findChild<QPlainTextEdit*>(memo);
    auto* loopTimer = form().findChild<QTimer*>(QStringLiteral("Timer%1").arg(timer));
    const QString startCaption = start->text();
    start->click();
    const QString stopCaption = start->text();
    QVERIFY(form().Window().LoopHoldsPort() && stopCaption != startCaption);
    const int firstLines = static_cast<int>(FormFixture::lines(log).size());
    QTRY_VERIFY_WITH_TIMEOUT(FormFixture::lines(log).size() > firstLines, 5000); // a tick has run

    linked_.reset();
    verifyWaiting(start, log, loopTimer);
    QCOMPARE(start->text(), stopCaption);
    const QString waited = log->toPlainText();
    QTest::qWait(1200); // attempts on a link that is not there add nothing
    QCOMPARE(log->toPlainText(), waited);

    plug();
    linked_->setTag("0000ABCDEF");
    QTRY_VERIFY_WITH_TIMEOUT(vr52lq::PortOpen, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(count(log, kBack), 1, 2000);
    QVERIFY(start->toolTip().isEmpty());
    // The memo kept what it had, and the loop's next tick writes below it.
    QVERIFY(log->toPlainText().startsWith(waited));
    QTRY_VERIFY_WITH_TIMEOUT(FormFixture::lines(log).last() != U(kBack), 5000);
    QCOMPARE(goneLines(log), 1);

    start->click();
    QTRY_COMPARE_WITH_TIMEOUT(start->text(), startCaption, 5000);
    QVERIFY(!vr52lq::PortOpen && !form().Window().LoopHoldsPort() && !loopTimer->isActive());
    QVERIFY(form().Button2->isEnabled());
}

void LoopDeviceGoneTest::startCapture()
{
    form().rbPROT2->setChecked(true);
    form().btCAP->click();
    QVERIFY(form().CaptureRunning);
}

// One capture across the gap: every frame sent before it and after it is in
// the memo and in the summary.
void LoopDeviceGoneTest::captureCountsTheFramesFromBeforeAndAfterTheGap()
{
    startCapture();
    // What the driver still held unread when the device went, the system
    // throws away with it (a pulled adapter too): the frames go before the pull.
    linked_->StartMaster(1, "0012345678", 20, 12);
    QTRY_COMPARE_WITH_TIMEOUT(count(form().Memo2, "TAG: 0012345678"), 12, 5000);
    const int before = linked_->framesSent();
    linked_.reset();
    verifyWaiting(form().btCAP, form().Memo2, form().Timer1);
    QTest::qWait(2000); // the adapter is out for two seconds

    plug();
    QTRY_COMPARE_WITH_TIMEOUT(count(form().Memo2, kBack), 1, 3000);
    QCOMPARE(form().btCAP->text(), U("Finalizar Captura"));
    linked_->StartMaster(1, "00ABCDEF01", 20, 8);
    QTRY_COMPARE_WITH_TIMEOUT(count(form().Memo2, "TAG: 00ABCDEF01"), 8, 5000);
    const int after = linked_->framesSent();
    QCOMPARE(after, 8);
    QCOMPARE(count(form().Memo2, "TAG: 0012345678"), before);
    QCOMPARE(form().pnRESUMO->Summary().Reads(), static_cast<uint64_t>(before + after));
    QCOMPARE(form().pnRESUMO->Summary().TagCount(), std::size_t{2});
    QCOMPARE(count(form().Memo2, "Capturando TAG..."), 1); // one capture, not a new start

    form().btCAP->click();
    QTRY_VERIFY_WITH_TIMEOUT(FormFixture::lines(form().Memo2).last() == U("Captura finalizada!"), 5000);
    QVERIFY(!vr52lq::PortOpen && !form().Window().LoopHoldsPort());
    QCOMPARE(vr52lq::BaudRate, 19200);
}

void LoopDeviceGoneTest::stoppingWhileItWaitsEndsTheLoop()
{
    startCapture();
    linked_.reset();
    verifyWaiting(form().btCAP, form().Memo2, form().Timer1);
    form().btCAP->click(); // between two attempts: ends at once
    QCOMPARE(FormFixture::lines(form().Memo2).last(), U("Captura finalizada!"));
    QCOMPARE(form().btCAP->text(), U("Iniciar Captura"));
    QVERIFY(form().btCAP->toolTip().isEmpty());
    QVERIFY(!form().Timer1->isActive() && !form().Window().LoopHoldsPort());
    QVERIFY(form().Button2->isEnabled());
    QCOMPARE(vr52lq::BaudRate, 19200);
    QCOMPARE(form().Timer1->interval(), 100);

    plug(); // nothing starts by itself once stopped
    QTest::qWait(700);
    QVERIFY(!vr52lq::PortOpen);
    QCOMPARE(FormFixture::lines(form().Memo2).last(), U("Captura finalizada!"));
}

QTEST_MAIN(LoopDeviceGoneTest)
#include "loop_test.moc"
