/*
 * Checks that the form keeps handling events while a handler waits for the simulated reader. The
 * handlers are called directly and return only when their work is over, so each test first arms a
 * timer whose callback fires inside the wait; there it looks at the form, clicks or presses a key.
 * What the callbacks note in local variables is judged after the handler has returned. The
 * download tests share presentList(), which fills the reader's memory and sets the file name that
 * the save hook hands out.
 */
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

#include "form_fixture.h"
#include "tshape.h"

// The window goes on while it waits for the reader: it paints, it takes
// clicks (refusing those that would use the port), and a transfer can be
// stopped between blocks.
class LinkWaitEventsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        f_.setUp();
        QVERIFY(dir_.isValid());
        // chosen_ is read when the hook is called, so presentList() can still set the name after
        // this.
        ui_hooks::saveFileName = [this] { return chosen_; };
    }
    void cleanup() { f_.tearDown(); }

    void indicatorIsPaintedDuringTheWait_data();
    void indicatorIsPaintedDuringTheWait();
    void memoFollowsItsLinesWhileItsTabIsHidden();
    void downloadKeepsTheWindowRunningAndRefusesPortClicks();
    void cancelStopsDownloadBetweenBlocksAndKeepsItsRecords_data();
    void cancelStopsDownloadBetweenBlocksAndKeepsItsRecords();

private:
    TForm1& form() { return *f_.form; }
    void presentList(int records);
    FormFixture f_;
    // Shared by all tests of the class, which is why presentList() removes files left by an
    // earlier one.
    QTemporaryDir dir_;
    QString chosen_;
};

namespace {
// Counts the paint events a widget really receives.
class PaintCounter : public QObject {
public:
    // The filter sees the widget's events before the widget does. Qt drops it when this object is
    // destroyed, so a counter may be a local variable.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget; true would swallow the painting that is being
        // counted.
        return false;
    }
    int count = 0;
};
} // namespace

// Writes records of 16 bytes at 0xB000: 9B EA, the record's number, then 13 letters R. Parameter 9
// holds that address and parameter 11 the count. Both the number and the low byte of the count are
// single bytes, so records must not exceed 255.
void LinkWaitEventsTest::presentList(int records)
{
    std::vector<uint8_t> memory;
    for (int k = 0; k < records; ++k) {
        std::vector<uint8_t> record{0x9B, 0xEA, static_cast<uint8_t>(k)};
        record.resize(16, 'R');
        memory.insert(memory.end(), record.begin(), record.end());
    }
    f_.sim->setMemory(0xB000, memory);
    f_.sim->setParameter(9, {0xB0, 0x00});
    f_.sim->setParameter(11, {0x00, static_cast<uint8_t>(records)});
    chosen_ = dir_.filePath(QStringLiteral("baixada.txt"));
    QFile::remove(chosen_);
    QFile::remove(dir_.filePath(QStringLiteral("baixada-parcial.txt")));
}

void LinkWaitEventsTest::indicatorIsPaintedDuringTheWait_data()
{
    QTest::addColumn<bool>("capture");
    QTest::newRow("capture, master tab in front") << true;
    QTest::newRow("Start Slave, slave tab in front") << false;
}

// Each loop's tick waits on a silent line (about 450 ms for the capture's
// first byte, the whole read time for a tag nobody answers) with spA lit.
void LinkWaitEventsTest::indicatorIsPaintedDuringTheWait()
{
    QFETCH(bool, capture);
    if (capture) {
        form().PageControl1->setCurrentWidget(form().TabSheet2);
        form().rbPROT2->setChecked(true);
    } else {
        form().PageControl1->setCurrentWidget(form().TabSheet1);
        // Without a tag the read waits for its whole time, which leaves room for the callback at
        // 250 ms.
        f_.sim->setTag(std::nullopt);
    }
    QPushButton* start = capture ? form().btCAP : form().Button34;
    QTimer* timer = capture ? form().Timer1 : form().Timer4;
    start->click();
    QVERIFY(capture ? form().CaptureRunning : form().SlavePolling);
    timer->stop(); // the tick below is the one under watch
    PaintCounter paints(form().spA);
    bool visibleDuringWait = false;
    int paintsDuringWait = 0;
    QRgb centre = 0;
    // Fires within the tick called below, and only if that tick runs events while it waits.
    // Otherwise the flags keep their starting values and the checks fail.
    QTimer::singleShot(250, [&] {
        visibleDuringWait = form().spA->isVisible();
        // Taken before grab(), which makes the widgets paint and would raise the count by itself.
        paintsDuringWait = paints.count;
        const QImage shot = form().grab().toImage();
        centre = shot.pixel(form().spA->mapTo(&form(), form().spA->rect().center()));
    });
    if (capture)
        form().Timer1Timer();
    else
        form().Timer4Timer();
    QVERIFY(visibleDuringWait);
    QVERIFY(paintsDuringWait > 0);
    QCOMPARE(QColor(centre), QColor(Qt::green));
    QVERIFY(form().spA->isHidden());
    start->click();
    if (!capture)
        form().Timer4Timer(); // the polling loop ends on the tick that sees the stop
}

void LinkWaitEventsTest::memoFollowsItsLinesWhileItsTabIsHidden()
{
    f_.sim->setTag("0000ABCDEF");
    form().Button34->click();
    // The ticks are called by hand instead, so 80 reads need no waiting for the timer.
    form().Timer4->stop();
    form().PageControl1->setCurrentWidget(form().TabSheet2);
    for (int i = 0; i < 80; ++i)
        form().Timer4Timer();
    form().Button34->click();
    form().Timer4Timer();
    form().PageControl1->setCurrentWidget(form().TabSheet1);
    const QScrollBar* bar = form().Memo1->verticalScrollBar();
    // The maximum must be above 0, or a memo too short to scroll would pass with 0 equal to 0. The
    // wait gives the layout time to catch up once the tab is shown.
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    QVERIFY(FormFixture::lines(form().Memo1).last() == U("Captura finalizada!"));
}

void LinkWaitEventsTest::downloadKeepsTheWindowRunningAndRefusesPortClicks()
{
    using Clock = std::chrono::steady_clock;
    presentList(40); // five blocks, each followed by the reader's 500 ms rest
    auto last = Clock::now();
    long longestGapMs = 0;
    QList<int> gaugeSeen;
    bool tabChangedDuringTransfer = false;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(10);
    // Beats every 10 ms as long as events run; the longest distance between two beats is the
    // longest time the window stood still. The gauge is noted only when its value changes.
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGapMs = std::max<long>(longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
        if (gaugeSeen.isEmpty() || gaugeSeen.last() != form().ggAND->value())
            gaugeSeen << form().ggAND->value();
    });
    // 700 ms falls inside the transfer, whose rests alone take longer. A failed check in here
    // leaves only the lambda, and the flag set at its end then stays false.
    QTimer::singleShot(700, [&] {
        QVERIFY(!form().Button2->isEnabled() && !form().Button34->isEnabled() && !form().Button22->isEnabled());
        QTest::mouseClick(form().Button2, Qt::LeftButton); // "Beep": refused, not kept for later
        form().PageControl1->setCurrentWidget(form().TabSheet1);
        // An open port proves that the tab changed while the transfer was still running.
        tabChangedDuringTransfer = vr52lq::PortOpen;
    });
    last = Clock::now();
    beat.start();
    form().Button21->click();
    beat.stop();
    // A window that never ran its events meanwhile has one pause, up to now.
    longestGapMs = std::max<long>(longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last).count());

    QVERIFY(f_.messages.isEmpty());
    QVERIFY(QFile::exists(chosen_));
    QVERIFY(tabChangedDuringTransfer);
    qInfo("longest pause of the window's events during the download: %ld ms", longestGapMs);
    QVERIFY(longestGapMs < 100);
    QVERIFY(gaugeSeen.size() >= 5); // the gauge moved block by block
    QVERIFY(form().Button2->isEnabled() && form().Button34->isEnabled());
    // Gives a click that had been queued instead of refused the time to reach the reader before
    // the beeps are counted.
    QTest::qWait(200);
    QCOMPARE(f_.sim->beeps(), 0);
}

void LinkWaitEventsTest::cancelStopsDownloadBetweenBlocksAndKeepsItsRecords_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("Esc") << true;
}

void LinkWaitEventsTest::cancelStopsDownloadBetweenBlocksAndKeepsItsRecords()
{
    QFETCH(bool, escape);
    presentList(40);
    form().PageControl1->setCurrentWidget(form().TabSheet4);
    form().activateWindow();
    QVERIFY(!form().btCAN->isEnabled());
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Blocks hold 8 records, so below 8 no whole block has arrived and there would be nothing
        // to keep.
        if (form().ggAND->value() < 8)
            return;
        // Stopped before the click, so that the cancel is sent only once.
        watch.stop();
        if (escape)
            QTest::keyClick(&form(), Qt::Key_Escape);
        else
            QTest::mouseClick(form().btCAN, Qt::LeftButton);
    });
    watch.start(10);
    form().Button21->click();

    const QString partial = dir_.filePath(QStringLiteral("baixada-parcial.txt"));
    QCOMPARE(f_.messages, QStringList{U("Transferência cancelada.") + QLatin1Char('\n') +
                                      U("Registros lidos antes do cancelamento gravados em: ") + partial});
    QVERIFY(!QFile::exists(chosen_));
    QFile kept(partial);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray text = kept.readAll();
    QVERIFY(text.startsWith("VR52LQ\r\n9BEA00*"));
    // The heading line plus 8 records makes 9 lines, and plus 16 makes 17: the cancel may let the
    // block under way finish.
    QVERIFY(text.count('\n') == 9 || text.count('\n') == 17); // whole blocks only
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(!form().btCAN->isEnabled());
}

QTEST_MAIN(LinkWaitEventsTest)
#include "link_wait_events_test.moc"
