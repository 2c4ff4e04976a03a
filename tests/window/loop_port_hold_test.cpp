/*
 * Records each call of the window's portHeldChanged callback in changes_ and compares that list
 * with LoopHoldsPort() as loops start, stop, fail or are closed. Most steps call the timer slots
 * directly, so a loop ends at a chosen line and not when a timer happens to fire.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "form_fixture.h"
#include "serial_link.h"
#include "window_services.h"

// The window knows, in one place, whether a loop keeps the port open between
// its ticks; whatever listens hears each change once.
class LoopPortHoldTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        f_.setUp();
        // One test object serves all the tests, so the list must start empty for each.
        changes_.clear();
        f_.form->Window().portHeldChanged = [this](bool held) { changes_ << held; };
    }
    void cleanup() { f_.tearDown(); }

    void heldFromStartToTheTickThatEnds();
    void twoLoopsHoldItUntilBothEnd();
    void failedStartsAndErrorsDoNotLeaveItHeld();
    void closingReleasesIt();

private:
    TForm1& form() { return *f_.form; }
    FormFixture f_;
    QList<bool> changes_;
};

void LoopPortHoldTest::heldFromStartToTheTickThatEnds()
{
    f_.sim->setTag("0000000001");
    form().Button34->click();
    QVERIFY(form().Window().LoopHoldsPort());
    QCOMPARE(changes_, QList<bool>{true});

    form().Button34->click(); // stop: the next tick ends the loop
    // The stop click alone releases nothing; the port stays held until the tick below.
    QVERIFY(form().Window().LoopHoldsPort());
    form().Timer4Timer();
    QVERIFY(!form().Window().LoopHoldsPort());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

void LoopPortHoldTest::twoLoopsHoldItUntilBothEnd()
{
    form().Button34->click();
    form().Button30->click();
    // The second start adds no entry, because the port was already held.
    QCOMPARE(changes_, QList<bool>{true});
    form().Button34->click();
    form().Timer4Timer();
    // Button34's loop has ended but Button30's still holds the port, so false is reported only
    // after Timer3Timer below.
    QVERIFY(form().Window().LoopHoldsPort());
    form().Button30->click();
    form().Timer3Timer();
    QVERIFY(!form().Window().LoopHoldsPort());
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

void LoopPortHoldTest::failedStartsAndErrorsDoNotLeaveItHeld()
{
    FormFixture::unplugCom1();
    form().btCAP->click();
    form().Button29->click();
    QVERIFY(changes_.isEmpty());

    // Points port 1 at the simulator again, so the next start succeeds and the failure comes from
    // the tick instead.
    vr52lq::SetPortDevice(1, f_.sim->DevicePath());
    form().Button30->click();
    form().Edit10->setText(QStringLiteral("x")); // the tick throws: the loop ends
    form().Timer3Timer();
    QCOMPARE(f_.errors.size(), 1);
    QVERIFY(!form().Window().LoopHoldsPort());
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

void LoopPortHoldTest::closingReleasesIt()
{
    form().Button34->click();
    form().close();
    // No tick is called after close(), so closing must itself end the hold, report it once and
    // shut the port.
    QVERIFY(!form().Window().LoopHoldsPort() && !vr52lq::PortOpen);
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

QTEST_MAIN(LoopPortHoldTest)
#include "loop_port_hold_test.moc"
