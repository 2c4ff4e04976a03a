/*
 * Tests the capture tab from the click that starts a capture to the closing line in the log, with
 * a simulated reader sending the frames. The tests choose a protocol, start, feed frames or noise,
 * wait for the log text, and stop through a shared helper that also checks that the port and
 * controls are back at rest. What the program sent is judged from the simulator's side, by the
 * requests it received. One test works on the log class alone, without the reader.
 */
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTimer>

#include <memory>
#include <vector>

#include "exchange/frame_exchange.h"
#include "form_fixture.h"
#include "link/trace.h"
#include "tabs/master/capture_log.h"
#include "tabs/master/capture_summary_panel.h"
#include "tshape.h"

using vr52sim::Fault;

class MasterTabTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so the simulator's counters
    // and the form's choices do not carry over.
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void controlsStartIdle();
    void confirmationChoiceFollowsProtocol();
    void standardProtocolCapturesAt9600AndRestores();
    void confirmingProtocolAnswersEveryTag_data();
    void confirmingProtocolAnswersEveryTag();
    void plainVr52lqProtocolSendsNothing();
    void noiseGivesNoLine();
    void framesBackToBackReadAsTheirLinesFewBlocksHoldingThem();
    void logKeepsItsLastLines();
    void repliesThatComeTwiceAreCountedNeverTags();

private:
    TForm1& form() { return *f_.form; }
    QString memo() const { return f_.form->Memo2->toPlainText(); }
    void startCapture();
    void stopCapture();
    FormFixture f_;
};

// The click takes effect before it returns: label, timer and the disabled panel are checked
// without waiting.
void MasterTabTest::startCapture()
{
    form().btCAP->click();
    QCOMPARE(form().btCAP->text(), QStringLiteral("Finalizar Captura"));
    QVERIFY(form().CaptureRunning && form().Timer1->isActive());
    QVERIFY(!form().Panel3->isEnabled());
}

// The running flag drops at once, but the end of the capture comes later. The closing line is
// therefore awaited before the rest is checked. The speed must read 19200 again even after a
// capture at 9600.
void MasterTabTest::stopCapture()
{
    form().btCAP->click();
    QVERIFY(!form().CaptureRunning);
    QTRY_VERIFY_WITH_TIMEOUT(memo().endsWith(U("Captura finalizada!")), 10000);
    QCOMPARE(form().btCAP->text(), QStringLiteral("Iniciar Captura"));
    QCOMPARE(vr52lq::BaudRate, 19200);
    QVERIFY(form().Panel3->isEnabled());
    QVERIFY(!form().Timer1->isActive());
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(form().spA->isHidden());
}

void MasterTabTest::controlsStartIdle()
{
    QVERIFY(form().Memo2->toPlainText().isEmpty());
    QVERIFY(form().spA->isHidden());
    QCOMPARE(form().btCAP->text(), QStringLiteral("Iniciar Captura"));
    QVERIFY(form().rbPROT1->isChecked() && form().rbCONF2->isChecked());
    QVERIFY(form().Panel3->isEnabled());
    QCOMPARE(form().rbPROT3->text(), U("Protocolo VR52LQ com confirmação"));
    QCOMPARE(form().rbCONF2->text(), U("Acionamento do relé"));
}

void MasterTabTest::confirmationChoiceFollowsProtocol()
{
    form().rbPROT3->click();
    QVERIFY(form().rbCONF1->isEnabled() && form().rbCONF2->isEnabled() && form().rbCONF3->isEnabled());
    form().rbCONF3->click();
    // Leaving the confirming protocol disables the three choices one by one. The panel around them
    // stays enabled and the last choice stays checked.
    form().rbPROT2->click();
    QVERIFY(!form().rbCONF1->isEnabled() && !form().rbCONF2->isEnabled() && !form().rbCONF3->isEnabled());
    QVERIFY(form().rbCONF3->isChecked());
    QVERIFY(form().Panel2->isEnabled());
}

void MasterTabTest::standardProtocolCapturesAt9600AndRestores()
{
    // Text from before, which the start of a capture must replace: the log is expected to begin
    // with the speed line.
    form().Memo2->setPlainText("old");
    startCapture();
    f_.sim->StartMaster(0, "0012345678", 50, 1);
    QCOMPARE(vr52lq::BaudRate, 9600);
    QVERIFY(memo().startsWith(U("Velocidade da comunicação: 9600bps\nCapturando TAG...")));

    QTRY_VERIFY_WITH_TIMEOUT(memo().contains(" - TAG: 0012345678 - Decimal: 305419896"), 10000);
    // The frame goes in as it came: STX, the ten characters, the three bytes after them.
    QVERIFY2(memo().contains(QStringLiteral("\x02") + "0012345678"), qPrintable(memo()));
    stopCapture();
    // The standard protocol only listens, so the reader must have received nothing.
    QVERIFY(f_.sim->Requests().empty());
    QVERIFY(f_.messages.isEmpty());
}

void MasterTabTest::confirmingProtocolAnswersEveryTag_data()
{
    QTest::addColumn<QString>("answer");
    // The values are object names, which the test looks up with findChild(), so they must match
    // the names of the radio buttons.
    QTest::newRow("acknowledge") << "rbCONF1";
    QTest::newRow("relay pulse") << "rbCONF2";
    QTest::newRow("beep") << "rbCONF3";
}

void MasterTabTest::confirmingProtocolAnswersEveryTag()
{
    QFETCH(QString, answer);
    form().rbPROT3->click();
    form().findChild<QRadioButton*>(answer)->click();
    startCapture();
    // Each frame of the confirming protocol waits for the answer to the one before.
    f_.sim->StartMaster(2, "FF80000001", 50, 2);
    QCOMPARE(vr52lq::BaudRate, 19200);
    QVERIFY(memo().startsWith(U("Velocidade da comunicação: 19200bps")));

    // The decimal is the low 32 bits read as a signed number: FF80000001 keeps 80000001, which is
    // -2147483647. The leading FF is dropped.
    QTRY_COMPARE_WITH_TIMEOUT(memo().count(" - TAG: FF80000001 - Decimal: -2147483647"), 2, 10000);
    // The log line alone does not prove that the answer has reached the reader, so both requests
    // are awaited before the capture stops.
    QVERIFY(f_.sim->WaitForRequests(2, std::chrono::seconds(5)));
    stopCapture();

    const int acks = f_.sim->acknowledgements();
    const auto pulses = f_.sim->pulses();
    const int beeps = f_.sim->beeps();
    // Checks the other two counters as well, so an answer of the wrong kind fails even if the
    // right one was also sent.
    if (answer == "rbCONF1")
        QVERIFY(acks == 2 && pulses.empty() && beeps == 0);
    if (answer == "rbCONF2")
        QVERIFY(acks == 0 && pulses == std::vector<std::string>(2, "00200") && beeps == 0);
    if (answer == "rbCONF3")
        QVERIFY(acks == 0 && pulses.empty() && beeps == 2);
}

void MasterTabTest::plainVr52lqProtocolSendsNothing()
{
    // Picks the relay answer while it can be chosen, then changes protocol. The choice stays
    // checked, and must still cause no request.
    form().rbPROT3->click();
    form().rbCONF2->click();
    form().rbPROT2->click();
    startCapture();
    f_.sim->StartMaster(1, "0000000ABC", 50, 2);
    QTRY_COMPARE_WITH_TIMEOUT(memo().count(" - TAG: 0000000ABC - Decimal: 2748"), 2, 10000);
    stopCapture();
    QVERIFY(f_.sim->Requests().empty());
}

void MasterTabTest::noiseGivesNoLine()
{
    // What the capture has read, so that the wait cannot end before the
    // noise has even reached the port.
    auto taken = std::make_shared<std::vector<uint8_t>>();
    // The sink holds its own reference to the vector, so the bytes stay valid for as long as the
    // sink is installed, even past the end of this test.
    vr52lq::SetTraceSink([taken](const vr52lq::TraceEvent& e) {
        if (e.kind == vr52lq::TraceKind::Read)
            taken->insert(taken->end(), e.bytes.begin(), e.bytes.end());
    });
    startCapture();
    // Four bytes without an STX, so no frame can begin in them.
    const std::vector<uint8_t> noise{0x41, 0x7E, 0xFF, 0x30};
    f_.sim->SendRaw(noise);
    QTRY_VERIFY_WITH_TIMEOUT(*taken == noise, 10000);
    QCOMPARE(vr52lq::InputQueueCount(), 0);
    stopCapture();
    QCOMPARE(memo().split('\n').size(), 3); // speed, "Capturando TAG...", end
}

void MasterTabTest::framesBackToBackReadAsTheirLinesFewBlocksHoldingThem()
{
    form().rbPROT2->click();
    startCapture();
    std::vector<uint8_t> frames;
    QString expected = U("Velocidade da comunicação: 19200bps\nCapturando TAG...\n");
    for (int i = 0; i < 20; ++i) {
        // Counting from 10 to 29 keeps the tag at ten characters. Its digits are read as
        // hexadecimal, so 0000000010 is logged as 16 and 0000000029 as 41.
        const std::string tag = "00000000" + std::to_string(10 + i);
        const std::string frame = "\x02VR52L" + tag + "5A3C\r\n\x03";
        frames.insert(frames.end(), frame.begin(), frame.end());
        // The frame's own CR LF reads back as a line break, as it always did.
        expected += QStringLiteral("\x02VR52L%1%2\n\x03 - TAG: %1 - Decimal: %3\n")
                        .arg(QString::fromStdString(tag), QStringLiteral("5A3C"))
                        .arg(std::stoll(tag, nullptr, 16));
    }
    // All 20 frames go out in one piece, so the capture has to find the frame borders itself.
    f_.sim->SendRaw(frames);
    QTRY_COMPARE_WITH_TIMEOUT(memo().count(" - TAG: "), 20, 10000);
    stopCapture();
    // Comparing the whole text also proves order and line breaks. It cannot tell a break inside a
    // block from one between blocks, so the blocks are counted separately.
    QCOMPARE(memo(), expected + U("Captura finalizada!"));
    // A block per line (two per frame) would be 43; the tick's lines share blocks.
    QVERIFY2(form().Memo2->document()->blockCount() <= 2 + 20 / CaptureLog::kLinesPerBlock + 3,
             qPrintable(QString::number(form().Memo2->document()->blockCount())));
}

void MasterTabTest::logKeepsItsLastLines()
{
    QPlainTextEdit memo;
    CaptureLog log(&memo);
    // Three blocks' worth more than the log keeps, so that old entries have to be dropped.
    const int lines = CaptureLog::kLogLines + 3 * CaptureLog::kLinesPerBlock;
    for (int i = 0; i < lines; ++i) {
        // Each entry spans two lines on screen. The limit counts entries, which is why twice
        // kLogLines lines are expected at the end.
        log.Add("linha " + std::to_string(i) + "\r\nfim");
        if (i % 1000 == 999 || i % 7 == 0) // shown now and then, a few lines or many
            log.Show();
    }
    // Brings in the entries added since the last Show() in the loop; without it the newest could
    // be absent from the text.
    log.Show();
    const QStringList shown = memo.toPlainText().split('\n');
    QCOMPARE(shown.size(), 2 * CaptureLog::kLogLines);
    // The oldest entry left is number 3 * kLinesPerBlock, as exactly that many were dropped.
    QCOMPARE(shown.first(), QStringLiteral("linha %1").arg(lines - CaptureLog::kLogLines));
    QCOMPARE(shown.last(), QStringLiteral("fim"));
}

void MasterTabTest::repliesThatComeTwiceAreCountedNeverTags()
{
    f_.sim->SetFault(Fault::DuplicateReply);
    form().rbPROT3->click();
    form().rbCONF1->click();
    startCapture();
    f_.sim->StartMaster(2, "00ABCDEF01", 150, 4);
    // Again the low 32 bits as a signed number: ABCDEF01 is 2882400001, less 4294967296 gives
    // -1412567295.
    QTRY_COMPARE_WITH_TIMEOUT(memo().count(" - TAG: 00ABCDEF01 - Decimal: -1412567295"), 4, 10000);
    QVERIFY(f_.sim->WaitForRequests(4, std::chrono::seconds(5)));
    // Each of the four acknowledgements brings one reply too many. These arrive after the request
    // itself, so the counter is polled while the capture still runs.
    QTRY_COMPARE_WITH_TIMEOUT(form().pnRESUMO->Summary().Bad().replies, uint64_t{4}, 5000);
    stopCapture();
    QCOMPARE(memo().count(" - TAG: "), 4);
    // Brings the label up to date now, so that the check does not depend on when the panel last
    // redrew itself.
    form().pnRESUMO->Refresh();
    QVERIFY2(form().pnRESUMO->lbRESUMO->text().contains(U("4 respostas de comando descartadas")),
             qPrintable(form().pnRESUMO->lbRESUMO->text()));
}

QTEST_MAIN(MasterTabTest)
#include "master_tab_test.moc"
