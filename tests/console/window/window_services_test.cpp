/*
 * Drives the form's buttons and timer ticks and checks one state, LoopHoldsPort(), together with
 * the portHeldChanged callback that reports its changes. Each reported change is appended to
 * changes_, so the tests compare the ordered history and not just the final state. They cover a
 * normal stop, the enabling of other controls while a loop runs, starts that fail, a tick that
 * throws, and closing the window.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "form_fixture.h"
#include "link/serial_link.h"
#include "window_services.h"

// The window knows, in one place, whether a loop keeps the port open between
// its ticks; whatever listens hears each change once.
class WindowServicesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        f_.setUp();
        // Qt Test runs every test function on the same object, so the history of the previous test
        // has to be dropped here.
        changes_.clear();
        f_.form->Window().portHeldChanged = [this](bool held) { changes_ << held; };
    }
    void cleanup() { f_.tearDown(); }

    void heldFromStartToTheTickThatEnds();
    void onlyTheHoldingLoopsButtonCanUseThePort();
    void failedStartsAndErrorsDoNotLeaveItHeld();
    void closingReleasesIt();

private:
    TForm1& form() { return *f_.form; }
    FormFixture f_;
    QList<bool> changes_;
};

void WindowServicesTest::heldFromStartToTheTickThatEnds()
{
    f_.sim->setTag("0000000001");
    form().Button34->click();
    QVERIFY(form().Window().LoopHoldsPort());
    QCOMPARE(changes_, QList<bool>{true});

    form().Button34->click(); // stop: the next tick ends the loop
    QVERIFY(form().Window().LoopHoldsPort());
    // Runs the tick directly instead of waiting for the timer. The stop click alone leaves the
    // port held, so the false entry can only come from this call.
    form().Timer4Timer();
    QVERIFY(!form().Window().LoopHoldsPort());
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

void WindowServicesTest::onlyTheHoldingLoopsButtonCanUseThePort()
{
    // The order matters: enabledOnes() keeps it, and its result is compared with this whole list
    // once a loop has ended.
    const QList<QPushButton*> opening{form().Button2,  form().Button9,  form().Button14, form().Button33,
                                      form().Button34, form().btCAP,    form().Button15, form().Button21,
                                      form().Button22, form().Button28, form().Button29, form().Button30,
                                      form().Button31};
    const auto enabledOnes = [&] {
        QList<QPushButton*> enabled;
        for (QPushButton* button : opening)
            if (button->isEnabled())
                enabled << button;
        return enabled;
    };
    // The port the loop holds is not chosen again under it.
    const QList<QWidget*> choosing{form().cbSER, form().cbDEV, form().btATU};
    // True only if all three controls are in the asked state, so choiceEnabled(false) is stricter
    // than !choiceEnabled(true): one control left enabled fails it.
    const auto choiceEnabled = [&](bool enabled) {
        return std::all_of(choosing.begin(), choosing.end(), [=](QWidget* w) { return w->isEnabled() == enabled; });
    };
    for (QPushButton* loopButton : {form().Button34, form().btCAP, form().Button30}) {
        loopButton->click();
        QVERIFY(form().Window().LoopHoldsPort());
        QCOMPARE(enabledOnes(), QList<QPushButton*>{loopButton});
        QVERIFY(choiceEnabled(false));
        const int requests = static_cast<int>(f_.sim->Requests().size());
        form().Button28->click(); // refused: "Enviar" would share the loop's port
        QCOMPARE(static_cast<int>(f_.sim->Requests().size()), requests);
        loopButton->click();
        // The loop may end only at a later tick, so the event loop has to run before the buttons
        // are compared again.
        QTRY_VERIFY_WITH_TIMEOUT(!form().Window().LoopHoldsPort(), 5000);
        QCOMPARE(enabledOnes(), opening);
        QVERIFY(choiceEnabled(true));
    }
    QVERIFY(!form().Button8->isEnabled()); // kept disabled by its tab, not given back
    // Three loops with one true and one false each give six entries; the refused clicks on
    // Button28 add none.
    QCOMPARE(changes_, (QList<bool>{true, false, true, false, true, false}));
}

void WindowServicesTest::failedStartsAndErrorsDoNotLeaveItHeld()
{
    FormFixture::unplugCom1();
    form().btCAP->click();
    form().Button29->click();
    // A start that fails must not even report a short true, false pair.
    QVERIFY(changes_.isEmpty());

    vr52lq::SetPortDevice(1, f_.sim->DevicePath());
    form().Button30->click();
    // With the timer stopped, the direct call below is the only tick, which keeps the error count
    // at exactly one.
    form().Timer3->stop();
    form().Edit10->setText(QStringLiteral("x")); // the tick throws: the loop ends
    form().Timer3Timer();
    QCOMPARE(f_.errors.size(), 1);
    QVERIFY(!form().Window().LoopHoldsPort());
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

void WindowServicesTest::closingReleasesIt()
{
    form().Button34->click();
    form().close();
    QVERIFY(!form().Window().LoopHoldsPort() && !vr52lq::PortOpen);
    QCOMPARE(changes_, (QList<bool>{true, false}));
}

QTEST_MAIN(WindowServicesTest)
#include "window_services_test.moc"
