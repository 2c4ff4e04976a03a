#include <QtTest>

#include "monitor/monitor_place.h"

// Where the frame monitor's window opens the first time, for the screens and
// terminal positions technicians have: it covers none of the terminal
// whenever a side of the screen has room for it.
class MonitorPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void placesBesideOrBelowTheTerminal_data();
    void placesBesideOrBelowTheTerminal();
};

namespace {
const QSize kWanted(1280, 380);
const QSize kLeast(480, 180);

QRect centred(const QRect& screen, const QSize& size)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(screen.center());
    return r;
}
} // namespace

void MonitorPlaceTest::placesBesideOrBelowTheTerminal_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("terminal");
    QTest::addColumn<QRect>("expected");

    const QRect sxga(0, 0, 1280, 1024);
    const QRect fullHd(0, 0, 1920, 1080);
    // The terminal centred on 1280 x 1024 leaves 212 rows below it: the
    // monitor takes them, shorter, instead of covering the terminal's bottom.
    QTest::newRow("1280x1024, centred") << sxga << centred(sxga, {800, 600}) << QRect(0, 812, 1280, 212);
    QTest::newRow("1920x1080, centred: the roomiest side")
        << fullHd << centred(fullHd, {800, 600}) << QRect(560, 840, 1280, 240);
    QTest::newRow("1920x1080, terminal at the top: whole, below")
        << fullHd << QRect(100, 0, 800, 600) << QRect(100, 600, 1280, 380);
    QTest::newRow("terminal at the bottom: whole, above")
        << fullHd << QRect(700, 480, 800, 600) << QRect(640, 100, 1280, 380);
    QTest::newRow("a tall screen beside a wide terminal: to its right, lined up with its top")
        << QRect(0, 0, 2560, 700) << QRect(0, 50, 1200, 650) << QRect(1200, 50, 1280, 380);
    QTest::newRow("a second screen to the right of the first")
        << QRect(1920, 0, 1920, 1080) << QRect(1920, 0, 800, 600) << QRect(1920, 600, 1280, 380);
    QTest::newRow("a panel at the top of the screen is left free")
        << QRect(0, 28, 1920, 1052) << QRect(0, 28, 800, 600) << QRect(0, 628, 1280, 380);
    // No side has room for the least: it lies over the terminal's bottom, on the screen.
    QTest::newRow("800x600, the terminal fills it") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600)
                                                     << QRect(0, 220, 800, 380);
    QTest::newRow("1024x768, centred: 84 rows free") << QRect(0, 0, 1024, 768)
                                                      << centred(QRect(0, 0, 1024, 768), {800, 600})
                                                      << QRect(0, 388, 1024, 380);
}

void MonitorPlaceTest::placesBesideOrBelowTheTerminal()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, terminal);
    QFETCH(QRect, expected);
    const QRect place = console::MonitorPlace(terminal, screen, kWanted, kLeast);
    QCOMPARE(place, expected);
    QVERIFY(screen.contains(place));
}

QTEST_APPLESS_MAIN(MonitorPlaceTest)
#include "monitor_place_test.moc"
