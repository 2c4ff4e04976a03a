#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

#include "form_fixture.h"
#include "link/serial_link.h"
#include "window_services.h"

// The reader taken away in the middle of a loop: the loop ends at once with
// one line naming the device, its caption back and the port closed; a
// capture keeps trying to open the port again and goes on when the device
// is back.
class LoopDeviceGoneTest : public QObject {
    Q_OBJECT

private slots:
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void loopEndsWhenTheReaderGoesAway_data();
    void loopEndsWhenTheReaderGoesAway();
    void captureGoesOnWhenTheSameLinkComesBack();
    void stoppingTheCaptureStopsTheRetries();

private:
    TForm1& form() { return *f_.form; }
    void startCaptureOnLink(const QString& link);
    static int goneLines(const QPlainTextEdit* memo)
    {
        return static_cast<int>(memo->toPlainText().count(QStringLiteral("deixou de responder")));
    }
    FormFixture f_;
    QTemporaryDir dir_;
    std::unique_ptr<vr52sim::SimulatedReader> linked_;
};

void LoopDeviceGoneTest::loopEndsWhenTheReaderGoesAway_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("memo");
    QTest::newRow("Start Slave") << "Button34" << 4 << "Memo1";
    QTest::newRow("sequence") << "Button30" << 3 << "Memo4";
    QTest::newRow("page-write test") << "Button29" << 2 << "Memo4";
}

void LoopDeviceGoneTest::loopEndsWhenTheReaderGoesAway()
{
    QFETCH(QString, button);
    QFETCH(int, timer);
    QFETCH(QString, memo);
    qputenv("VR52LQ_TAG_LOG", dir_.filePath(QStringLiteral("TAG_ATIVO.TXT")).toLocal8Bit());
    f_.sim->setTag("0000ABCDEF");
    auto* start = form().findChild<QPushButton*>(button);
    auto* log = form().findChild<QPlainTextEdit*>(memo);
    auto* loopTimer = form().findChild<QTimer*>(QStringLiteral("Timer%1").arg(timer));
    const QString startCaption = start->text();
    start->click();
    QVERIFY(form().Window().LoopHoldsPort());
    loopTimer->stop(); // the ticks below are the ones under watch
    void (TForm1::*ticks[])() = {nullptr, &TForm1::Timer1Timer, &TForm1::Timer2Timer, &TForm1::Timer3Timer,
                                 &TForm1::Timer4Timer};
    (form().*ticks[timer])();
    QCOMPARE(goneLines(log), 0);

    const std::string device = f_.sim->DevicePath();
    f_.sim.reset();
    const auto before = std::chrono::steady_clock::now();
    (form().*ticks[timer])();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
    QCOMPARE(goneLines(log), 1);
    QVERIFY(log->toPlainText().contains(QString::fromStdString(device)));
    QCOMPARE(start->text(), startCaption);
    QVERIFY(!vr52lq::PortOpen && !form().Window().LoopHoldsPort() && !loopTimer->isActive());
    QVERIFY(form().Button2->isEnabled());
}

void LoopDeviceGoneTest::startCaptureOnLink(const QString& link)
{
    linked_ = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link.toStdString()});
    vr52lq::SetPortDevice(1, link.toStdString());
    form().rbPROT2->setChecked(true);
    form().btCAP->click();
    QVERIFY(form().CaptureRunning);
    linked_->StartMaster(1, "0012345678", 50, 3);
    QTRY_COMPARE_WITH_TIMEOUT(form().Memo2->toPlainText().count(QStringLiteral("TAG: 0012345678")), 3, 5000);
}

void LoopDeviceGoneTest::captureGoesOnWhenTheSameLinkComesBack()
{
    const QString link = dir_.filePath(QStringLiteral("com1"));
    startCaptureOnLink(link);
    linked_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(goneLines(form().Memo2), 1, 2000);
    QVERIFY(form().Memo2->toPlainText().contains(U("Tentando abrir a porta novamente a cada segundo...")));
    QVERIFY(!vr52lq::PortOpen);
    QCOMPARE(form().btCAP->text(), U("Finalizar Captura"));
    QVERIFY(!form().Button2->isEnabled()); // the capture still claims the port
    QTest::qWait(1500);                    // attempts on a link that is not there

    linked_ = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link.toStdString()});
    QTRY_VERIFY_WITH_TIMEOUT(vr52lq::PortOpen, 3000);
    QVERIFY(form().Memo2->toPlainText().contains(U("Porta aberta novamente: captura retomada.")));
    linked_->StartMaster(1, "00ABCDEF01", 50, 2);
    QTRY_COMPARE_WITH_TIMEOUT(form().Memo2->toPlainText().count(QStringLiteral("TAG: 00ABCDEF01")), 2, 5000);
    QCOMPARE(goneLines(form().Memo2), 1);

    form().btCAP->click();
    QTRY_VERIFY_WITH_TIMEOUT(FormFixture::lines(form().Memo2).last() == U("Captura finalizada!"), 5000);
    QVERIFY(!vr52lq::PortOpen && !form().Window().LoopHoldsPort());
    linked_.reset();
}

void LoopDeviceGoneTest::stoppingTheCaptureStopsTheRetries()
{
    startCaptureOnLink(dir_.filePath(QStringLiteral("com1")));
    linked_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(goneLines(form().Memo2), 1, 2000);
    form().btCAP->click(); // between two attempts: ends at once
    QCOMPARE(FormFixture::lines(form().Memo2).last(), U("Captura finalizada!"));
    QCOMPARE(form().btCAP->text(), U("Iniciar Captura"));
    QVERIFY(!form().Timer1->isActive() && !form().Window().LoopHoldsPort());
    QCOMPARE(vr52lq::BaudRate, 19200);
    QCOMPARE(form().Timer1->interval(), 100);
}

QTEST_MAIN(LoopDeviceGoneTest)
#include "loop_test.moc"
