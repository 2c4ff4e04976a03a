/*
 * Drives the form's active-tag tab against a simulated reader: one request by button, a timed
 * page-write test with a log file, and a timed sequence of requests. Clicks go through the form's
 * own buttons, while timer ticks are made by calling the timer handlers directly. Results are read
 * back from the log memo, the simulator's request list, the fixture's message and error lists and
 * the global port flag. The memo is not emptied between actions, so a mark taken before an action
 * separates its new lines from the old ones.
 */
#include <QApplication>
#include <QFile>
#include <QFileDevice>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <memory>
#include <vector>

#include "exchange/frame_exchange.h"
#include "form_fixture.h"
#include "text/messages.h"
#include "tradiogroup.h"

using Bytes = std::vector<uint8_t>;
using vr52sim::Fault;

namespace {
// The data of a "W" request frame (no handshake): after STX, head, RS, "W", L, FS.
Bytes RequestData(const Bytes& frame)
{
    // With three data bytes, index 4 holds 3 and bytes 6 to 8 are returned. The caller passes a
    // whole frame, since the length is taken from L alone.
    return Bytes(frame.begin() + 6, frame.begin() + 6 + frame[4]);
}

const QRegularExpression kCommOkTime(QStringLiteral("^Comunicação OK!! TEMPO: \\d+$"));
const QRegularExpression kTagErrorTime(QStringLiteral("^Erro na comunicação com o tag!! TEMPO: \\d+$"));
} // namespace

class ActiveTagTabTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row.
    void init();
    void cleanup();

    void layoutFitsAt800x600();
    void startsWithTheFormTexts();

    void enviarWithDefaults_data();
    void enviarWithDefaults();
    void enviarWritesAPageAndShowsEightBytes();
    void enviarTagErroGivesOneLineWithTime();
    void enviarRefusesBitCountBeforeSending_data();
    void enviarRefusesBitCountBeforeSending();
    void enviarPortUnavailableIsALogLine();

    void testCyclesPagesLogsAndEndsAfterOneMoreStep();
    void testCountsTagAndCommunicationFailures();
    void testDoesNotStartWhenOpeningPacketFails();
    void testKeepsRunningWhenLogCannotBeWritten_data();
    void testKeepsRunningWhenLogCannotBeWritten();

    void sequenceSendsUntilStoppedThenOnceMore();
    void sequenceEndsOnBitCountThatDoesNotConvert();

private:
    QStringList memoLines() const { return FormFixture::lines(fx_.form->Memo4); }
    QStringList newLines() const { return memoLines().mid(memoLinesBefore_); }
    // Sets the border for newLines(): with one line in the memo the mark is 1, and mid(1) gives
    // what was added since. Without a new mark, a later check would also see earlier lines.
    void markMemo() { memoLinesBefore_ = static_cast<int>(memoLines().size()); }
    void setTag(bool answerErro);
    void startTest();
    QByteArray logFile() const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString logPath_;
    FormFixture fx_;
    int memoLinesBefore_ = 0;
};

void ActiveTagTabTest::init()
{
    // The folder and the environment variable come before the form, so the form finds the test's
    // own log path from its start.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    logPath_ = dir_->filePath(QStringLiteral("TAG_ATIVO.TXT"));
    qputenv("VR52LQ_TAG_LOG", logPath_.toLocal8Bit());
    fx_.setUp(false);
    fx_.form->resize(800, 600);
    fx_.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(fx_.form.get()));
    fx_.form->PageControl1->setCurrentWidget(fx_.form->TabSheet5);
    // The memo starts with the line "Memo1"; marking here keeps it out of newLines().
    markMemo();
}

void ActiveTagTabTest::cleanup()
{
    fx_.tearDown();
    qunsetenv("VR52LQ_TAG_LOG");
    dir_.reset();
}

void ActiveTagTabTest::setTag(bool answerErro)
{
    // The state is copied, changed in one field and handed back whole, so pages set before keep
    // their bytes.
    vr52sim::ActiveTagState tag = fx_.sim->activeTag();
    tag.answerErro = answerErro;
    fx_.sim->setActiveTag(tag);
}

// Starts the page-write test and marks the memo afterwards, which leaves the opening line with the
// log path out of newLines(). A check that fails in here ends this helper, not the test that
// called it.
void ActiveTagTabTest::startTest()
{
    fx_.form->Button29->click();
    QCOMPARE(fx_.form->Button29->text(), QStringLiteral("Finalizar Teste"));
    QVERIFY(fx_.form->TagTestRunning);
    QVERIFY(fx_.form->Timer2->isActive());
    markMemo();
}

// Returns the file's bytes with their line ends, as it is not opened in text mode. A file that
// cannot be opened gives a marker text, so it does not pass for an empty log.
QByteArray ActiveTagTabTest::logFile() const
{
    QFile file(logPath_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ---- The tab ------------------------------------------------------------------

void ActiveTagTabTest::layoutFitsAt800x600()
{
    QWidget* tab = fx_.form->TabSheet5;
    const QList<QWidget*> controls{
        fx_.form->rgANT,  fx_.form->rgTMP,  fx_.form->GroupBox2, fx_.form->rbINS0,  fx_.form->rbINS7,  fx_.form->Label22,
        fx_.form->Edit10, fx_.form->Label18, fx_.form->edC1,     fx_.form->Label31, fx_.form->edC9,    fx_.form->Button28,
        fx_.form->Button29, fx_.form->Button30, fx_.form->Label27, fx_.form->Label28, fx_.form->Label29, fx_.form->Memo4};
    for (QWidget* w : controls) {
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // A control inside a group box has a position relative to that box; mapTo() turns it into
        // tab coordinates before the comparison.
        const QRect inTab(w->mapTo(tab, QPoint(0, 0)), w->size());
        QVERIFY2(tab->rect().contains(inTab), qPrintable(w->objectName()));
        QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                 qPrintable(w->objectName()));
    }
    // The log memo stands at the tab's right edge.
    QVERIFY(fx_.form->Memo4->mapTo(tab, QPoint(fx_.form->Memo4->width(), 0)).x() >= tab->width() - 20);
}

void ActiveTagTabTest::startsWithTheFormTexts()
{
    QCOMPARE(fx_.form->rgANT->title(), QStringLiteral(" Antena "));
    QCOMPARE(fx_.form->rgANT->itemIndex(), 0);
    QCOMPARE(fx_.form->rgTMP->title(), QStringLiteral(" Tempo de resposta "));
    QCOMPARE(fx_.form->rgTMP->itemIndex(), 0);
    QCOMPARE(fx_.form->GroupBox2->title(), U(" Instrução "));
    QVERIFY(fx_.form->rbINS0->isChecked());
    QCOMPARE(fx_.form->rbINS6->text(), U("Lê ID dp usuário"));
    QCOMPARE(fx_.form->Edit10->text(), QStringLiteral("12"));
    QCOMPARE(fx_.form->Label31->text(), QStringLiteral("Compl 8"));
    QCOMPARE(fx_.form->edC9->text(), QStringLiteral("00"));
    QCOMPARE(fx_.form->Label27->text(), QStringLiteral("aaaaa"));
    QCOMPARE(fx_.form->Memo4->toPlainText(), QStringLiteral("Memo1"));
    QCOMPARE(fx_.form->findChild<QPushButton*>(QStringLiteral("Button29")), fx_.form->Button29);
}

// ---- "Enviar" -----------------------------------------------------------------

void ActiveTagTabTest::enviarWithDefaults_data()
{
    QTest::addColumn<QString>("bits");
    QTest::newRow("12") << QStringLiteral("12");
    // 268 is 256 + 12, so its low byte is 12 (0x0C) and both rows expect the same request.
    QTest::newRow("268 is one byte on the line") << QStringLiteral("268");
}

void ActiveTagTabTest::enviarWithDefaults()
{
    QFETCH(QString, bits);
    vr52sim::ActiveTagState tag;
    tag.pages[0] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xAB};
    fx_.sim->setActiveTag(tag);
    fx_.form->Edit10->setText(bits);
    fx_.form->Button28->click();

    QCOMPARE(fx_.sim->Requests().size(), std::size_t{1});
    // The bit count comes first, then the instruction of the checked button. Twelve bits fill one
    // byte and half of another, hence two bytes after the count.
    QCOMPARE(RequestData(fx_.sim->Requests()[0]), (Bytes{0x0C, 0x00, 0x50}));
    const QStringList lines = newLines();
    // One line has the data and one the time. Page 0 gives the first 8 bytes shown, and the other
    // 128 - 8 = 120 are zeros.
    QCOMPARE(lines.size(), 2);
    // The whole memory: ReplyLength div 2 = 128 bytes, each followed by a dot.
    QCOMPARE(lines[0], QStringLiteral("01.02.03.04.05.06.07.AB.") + QStringLiteral("00.").repeated(120));
    QVERIFY2(kCommOkTime.match(lines[1]).hasMatch(), qPrintable(lines[1]));
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(fx_.messages.isEmpty() && fx_.errors.isEmpty());
}

void ActiveTagTabTest::enviarWritesAPageAndShowsEightBytes()
{
    fx_.form->rbINS3->setChecked(true);
    // 84 bits are 10.5 bytes: the instruction, nine field bytes and a half-filled last byte, so
    // all nine fields are sent.
    fx_.form->Edit10->setText(QStringLiteral("84"));
    QLineEdit* fields[] = {fx_.form->edC1, fx_.form->edC2, fx_.form->edC3, fx_.form->edC4, fx_.form->edC5,
                           fx_.form->edC6, fx_.form->edC7, fx_.form->edC8, fx_.form->edC9};
    for (int i = 0; i < 9; ++i)
        fields[i]->setText(QStringLiteral("0%1").arg(i + 1));
    fx_.form->Button28->click();

    QCOMPARE(RequestData(fx_.sim->Requests().at(0)),
             (Bytes{0x54, 0x03, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x70}));
    const QStringList lines = newLines();
    QCOMPARE(lines.size(), 2);
    // The first field, 01, goes out in the request but is not among the eight bytes shown. Unlike
    // the whole-memory line, this one has no dot at its end.
    QCOMPARE(lines[0], QStringLiteral("02.03.04.05.06.07.08.09"));
    QVERIFY2(kCommOkTime.match(lines[1]).hasMatch(), qPrintable(lines[1]));
}

void ActiveTagTabTest::enviarTagErroGivesOneLineWithTime()
{
    setTag(true);
    fx_.form->Button28->click();
    const QStringList lines = newLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(kTagErrorTime.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY(fx_.messages.isEmpty());
}

void ActiveTagTabTest::enviarRefusesBitCountBeforeSending_data()
{
    QTest::addColumn<QString>("bits");
    QTest::newRow("not a number") << QStringLiteral("doze");
    QTest::newRow("empty") << QString();
    // 84 bits use up the nine fields, and 92 is eight bits more, so a tenth field would be needed.
    QTest::newRow("92 needs ten data bytes") << QStringLiteral("92");
}

void ActiveTagTabTest::enviarRefusesBitCountBeforeSending()
{
    QFETCH(QString, bits);
    fx_.form->Edit10->setText(bits);
    fx_.form->Button28->click();
    // The complaint comes through the error list, not the memo, and no byte has reached the
    // simulated reader by then.
    QCOMPARE(fx_.errors.size(), 1);
    QVERIFY(fx_.sim->ReceivedBytes().empty());
    QVERIFY(newLines().isEmpty());
    QVERIFY(!vr52lq::PortOpen); // the error does not leave the port to the next action
}

void ActiveTagTabTest::enviarPortUnavailableIsALogLine()
{
    FormFixture::unplugCom1();
    fx_.form->Button28->click();
    QCOMPARE(newLines(), QStringList{U("Erro ao abrir a porta serial!!")});
    QVERIFY(fx_.messages.isEmpty() && fx_.errors.isEmpty());
}

// ---- The page-write test ------------------------------------------------------

void ActiveTagTabTest::testCyclesPagesLogsAndEndsAfterOneMoreStep()
{
    // Clicked directly and not through startTest(), because the opening line with the log path is
    // checked here before the memo is marked.
    fx_.form->Button29->click();
    QCOMPARE(RequestData(fx_.sim->Requests().at(0)), (Bytes{0x1C, 0x00, 0x0B, 0x70, 0x40}));
    QCOMPARE(memoLines().last(), U("Log do teste: ") + logPath_);
    QVERIFY(fx_.form->Timer2->isActive());
    markMemo();

    // Calling the handler runs a step at once instead of waiting for the timer. Steps 1 to 15
    // write pages 1 to 15; page 0 is left out of the round.
    for (int step = 1; step <= 16; ++step) {
        QVERIFY(fx_.form->Timer2->isActive()); // re-enabled by every step while running
        fx_.form->Timer2Timer();
    }
    QCOMPARE(static_cast<int>(fx_.form->TagTestLog.size()), 16);
    QVERIFY(fx_.form->TagTestLog[14].starts_with("15*"));
    QVERIFY(fx_.form->TagTestLog[15].starts_with("1*")); // the sixteenth step writes page 1 again
    // The page holds what the step logged.
    const auto page1 = fx_.sim->activeTag().pages[1];
    QString written;
    for (uint8_t byte : page1)
        written += QStringLiteral("%1.").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    written.chop(1);
    QCOMPARE(QString::fromStdString(fx_.form->TagTestLog[15]), QStringLiteral("1*") + written);
    QCOMPARE(newLines().last(), written);
    QCOMPARE(fx_.form->Label27->text(), U("Gravação ok: 16"));
    QCOMPARE(fx_.form->Label28->text(), U("Erro de gravação: 0"));
    QCOMPARE(fx_.form->Label29->text(), U("Erro de comunicação: 0"));
    // The file gets the same text as the memory log, page number included, with CR LF line ends.
    // Sixteen of them after 16 steps show that no step's line is repeated.
    QVERIFY(logFile().endsWith(QByteArray("1*") + written.toLatin1() + "\r\n"));
    QCOMPARE(logFile().count("\r\n"), 16);

    // Stopping between steps: the caption stays until one more step has run.
    fx_.form->Button29->click();
    // The click clears the running flag, but the port stays open because the step still to come
    // uses it.
    QVERIFY(!fx_.form->TagTestRunning);
    QCOMPARE(fx_.form->Button29->text(), QStringLiteral("Finalizar Teste"));
    QVERIFY(vr52lq::PortOpen);
    fx_.form->Timer2Timer();
    QCOMPARE(fx_.form->Button29->text(), QStringLiteral("Iniciar Teste"));
    QVERIFY(!fx_.form->Timer2->isActive());
    QVERIFY(!vr52lq::PortOpen);
    // Seventeen steps and the three lines of totals make 20.
    QCOMPARE(fx_.form->TagTestLog.size(), std::size_t{20});
    QVERIFY(fx_.form->TagTestLog[16].starts_with("2*"));
    // The log is Latin-1, where E7 is ç and E3 is ã. A hex escape runs on through further hex
    // digits, so the letter after it must not be one; "o" ends it.
    QVERIFY(logFile().endsWith("Grava\xE7\xE3o ok: 17\r\nErro de grava\xE7\xE3o: 0\r\nErro de comunica\xE7\xE3o: 0\r\n"));
    QCOMPARE(fx_.sim->Requests().size(), std::size_t{18});
}

void ActiveTagTabTest::testCountsTagAndCommunicationFailures()
{
    setTag(true); // an "ERRO" to the opening packet still starts the test
    startTest();
    fx_.form->Timer2Timer();
    QCOMPARE(newLines(), QStringList{U("Página: 1: Erro na comunicação com o tag!!")});
    QCOMPARE(fx_.form->Label28->text(), U("Erro de gravação: 1"));

    setTag(false);
    // The fault hits the next step's exchange while the tag itself answers normally again, so a
    // communication error alone is counted.
    fx_.sim->InjectNext(Fault::BadChecksum);
    markMemo();
    fx_.form->Timer2Timer();
    QCOMPARE(newLines(), QStringList{U("Erro de comunicação!!")});
    QCOMPARE(fx_.form->Label27->text(), U("Gravação ok: 0"));
    QCOMPARE(fx_.form->Label29->text(), U("Erro de comunicação: 1"));
    // The failed steps are logged under pages 1 and 2: after a failure the test moves on and does
    // not try the same page again.
    QCOMPARE(fx_.form->TagTestLog[0], std::string("1*P\xE1gina: 1: Erro na comunica\xE7\xE3o com o tag!!"));
    QCOMPARE(fx_.form->TagTestLog[1], std::string("2*Erro de comunica\xE7\xE3o!!"));
    QVERIFY(fx_.form->Timer2->isActive());
    QVERIFY(fx_.messages.isEmpty());
}

void ActiveTagTabTest::testDoesNotStartWhenOpeningPacketFails()
{
    fx_.sim->InjectNext(Fault::BadChecksum);
    fx_.form->Button29->click();
    QCOMPARE(fx_.messages, QStringList{U("Erro no procedimento!!")});
    QCOMPARE(fx_.form->Button29->text(), QStringLiteral("Iniciar Teste"));
    QVERIFY(!fx_.form->TagTestRunning && !fx_.form->Timer2->isActive() && !vr52lq::PortOpen);

    // The list keeps what earlier clicks left in it, so it is cleared before the second case, a
    // port that does not open, which has its own message.
    fx_.messages.clear();
    FormFixture::unplugCom1();
    fx_.form->Button29->click();
    QCOMPARE(fx_.messages, QStringList{U("Não foi possível abrir a porta serial!!")});
    QVERIFY(!fx_.form->TagTestRunning && !fx_.form->Timer2->isActive());
}

void ActiveTagTabTest::testKeepsRunningWhenLogCannotBeWritten_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("folder missing") << false;
    QTest::newRow("folder read-only") << true;
}

void ActiveTagTabTest::testKeepsRunningWhenLogCannotBeWritten()
{
    QFETCH(bool, readOnlyFolder);
    QString path = dir_->filePath(QStringLiteral("missing/TAG_ATIVO.TXT"));
    if (readOnlyFolder) {
        // Permission bits do not hold root back, so the file would be written after all. The skip
        // ends this data row and leaves the other standing.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        const QString folder = dir_->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        // Read and enter, without write: no file can be created in the folder. It stays empty, so
        // deleting the temporary folder still works.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        path = folder + QStringLiteral("/TAG_ATIVO.TXT");
    }
    // Replaces the path set in init(). This is in time because the form takes the path up when the
    // test starts, not when it is built.
    qputenv("VR52LQ_TAG_LOG", path.toLocal8Bit());
    startTest();
    for (int step = 0; step < 3; ++step)
        fx_.form->Timer2Timer();
    fx_.form->Button29->click();
    fx_.form->Timer2Timer(); // the last step and the totals are saved too

    // Collects the notices that the log is being kept in memory; the path stands before that text.
    // Several saves fail during the run, yet one notice is expected.
    QStringList told;
    for (const QString& line : newLines())
        if (line.endsWith(U(vr52lq::msg::kPageWriteTestLogInMemory)))
            told << line;
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(path), qPrintable(told[0]));
    QCOMPARE(fx_.form->TagTestLog.size(), std::size_t{7}); // four steps and the totals, in memory
    QCOMPARE(fx_.form->Label27->text(), U("Gravação ok: 4"));
    QCOMPARE(fx_.form->Button29->text(), QStringLiteral("Iniciar Teste"));
    QVERIFY(fx_.messages.isEmpty() && fx_.errors.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// ---- The sequence -------------------------------------------------------------

void ActiveTagTabTest::sequenceSendsUntilStoppedThenOnceMore()
{
    fx_.form->rbINS2->setChecked(true);
    fx_.form->Button30->click();
    QCOMPARE(fx_.form->Button30->text(), QStringLiteral("Parar"));
    QVERIFY(fx_.form->SequenceRunning && fx_.form->Timer3->isActive() && vr52lq::PortOpen);

    fx_.form->Timer3Timer();
    QVERIFY(fx_.form->Timer3->isActive());
    fx_.form->rbINS4->setChecked(true); // the tab's choices as they stand at each tick
    // As in the page-write test, the second click asks for the end, but the caption stays until
    // one more tick has sent its request.
    fx_.form->Button30->click();
    QCOMPARE(fx_.form->Button30->text(), QStringLiteral("Parar"));
    fx_.form->Timer3Timer();
    QCOMPARE(fx_.form->Button30->text(), QStringLiteral("Iniciar"));
    QVERIFY(!fx_.form->Timer3->isActive() && !vr52lq::PortOpen);

    const auto requests = fx_.sim->Requests();
    QCOMPARE(requests.size(), std::size_t{2});
    // Index 0 is the bit count and index 1 the instruction. The second request carries 0x04,
    // chosen after the first tick.
    QCOMPARE(RequestData(requests[0])[1], uint8_t{0x02});
    QCOMPARE(RequestData(requests[1])[1], uint8_t{0x04});
    const QStringList lines = newLines();
    // A tick adds two lines, data then time, so the data lines are at 0 and 2: four bytes for the
    // first instruction, eight for the second.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("00.00.00.00"));
    QCOMPARE(lines[2], QStringLiteral("00.00.00.00.00.00.00.00"));
    QVERIFY(kCommOkTime.match(lines[3]).hasMatch());
}

void ActiveTagTabTest::sequenceEndsOnBitCountThatDoesNotConvert()
{
    // Started with the default count, which is valid; the field is changed afterwards, so the
    // error arises inside the tick and ends the sequence there, with nothing sent.
    fx_.form->Button30->click();
    fx_.form->Edit10->setText(QStringLiteral("1,5"));
    fx_.form->Timer3Timer();
    QCOMPARE(fx_.errors.size(), 1);
    QVERIFY(!fx_.form->SequenceRunning && !fx_.form->Timer3->isActive() && !vr52lq::PortOpen);
    QCOMPARE(fx_.form->Button30->text(), QStringLiteral("Iniciar"));
    QVERIFY(fx_.sim->ReceivedBytes().empty());
}

QTEST_MAIN(ActiveTagTabTest)
#include "active_tag_tab_test.moc"
