#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "form_fixture.h"
#include "link/serial_link.h"
#include "resident_memory.h"

// A reader in master mode sending back to back at 19200 bit/s: the window
// logs every frame as it comes and what waits in the link stays small.
class MasterCaptureRateTest : public QObject {
    Q_OBJECT

private slots:
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void everyFrameLoggedForThirtySeconds();

private:
    TForm1& form() { return *f_.form; }
    // A frame's bytes may hold line ends of their own: its line is told by its tag.
    int capturedLines() const { return static_cast<int>(f_.form->Memo2->toPlainText().count(kTagLine)); }
    static inline const QString kTagLine = QStringLiteral(" - TAG: 0012345678 - Decimal: 305419896");
    FormFixture f_;
};

void MasterCaptureRateTest::everyFrameLoggedForThirtySeconds()
{
    constexpr int kSeconds = 30;
    f_.sim->SetPaced(true, 19200);
    form().rbPROT2->setChecked(true);
    form().btCAP->click();
    QVERIFY(form().CaptureRunning);
    f_.sim->StartMaster(1, "0012345678", 12);

    int32_t mostWaiting = 0;
    int behindAtEnd = 0;
    long memoryAfterFiveSeconds = 0;
    for (int i = 0; i < kSeconds * 4; ++i) {
        QTest::qWait(250);
        mostWaiting = std::max(mostWaiting, vr52lq::InputQueueCount());
        if (i == 19)
            memoryAfterFiveSeconds = ResidentKiB();
    }
    const long memoryAtEnd = ResidentKiB();
    behindAtEnd = f_.sim->framesSent() - capturedLines();
    f_.sim->StopMaster();
    // A frame already on the line still goes out whole: the count is final
    // only once the line is idle.
    QVERIFY(f_.sim->WaitUntilSent(std::chrono::seconds(5)));
    QTRY_COMPARE_WITH_TIMEOUT(capturedLines(), f_.sim->framesSent(), 5000);
    const int sent = f_.sim->framesSent();
    qInfo("%d frames in %d s; most bytes waiting in the link: %d; frames behind at the end: %d", sent, kSeconds,
          mostWaiting, behindAtEnd);
    qInfo("resident memory after 5 s: %ld KiB, at the end: %ld KiB", memoryAfterFiveSeconds, memoryAtEnd);
    QVERIFY(sent > kSeconds * 60);
#ifndef __SANITIZE_ADDRESS__
    // Under the address sanitizer freed blocks wait in its quarantine, so
    // resident memory grows without any backlog; the frame counts still hold.
    QVERIFY(memoryAtEnd - memoryAfterFiveSeconds < 16 * 1024); // the log's lines, not a backlog
#endif
    QVERIFY(mostWaiting < 20 * 23); // well under a second of frames
    QVERIFY(behindAtEnd < 20);
    QVERIFY(!form().Memo2->toPlainText().contains(U("Atenção")));
    form().btCAP->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form().CaptureRunning && !vr52lq::PortOpen, 5000);
}

QTEST_MAIN(MasterCaptureRateTest)
#include "master_capture_rate_test.moc"
