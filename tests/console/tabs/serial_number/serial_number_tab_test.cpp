/*
 * Drives the form's serial number tab against a simulated reader: it sets the week and number
 * fields, clicks the tab's buttons, then compares the frames the simulator got, the log memo, the
 * message boxes and the record folder. init() gives every test a new folder, a fixed date and a
 * shown form, and cleanup() takes the form down before the folder, so no test meets another's
 * record. A slot whose name ends in _data fills the table from which its partner takes one row per
 * run.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include "form_fixture.h"
#include "tabs/serial_number/serial_number_record.h"


using Bytes = std::vector<uint8_t>;

namespace {
// Byte 4 of a frame gives the length of its data, which starts at byte 6. The frame must hold at
// least 6 + frame[4] bytes, since the copy relies on that length.
Bytes RequestData(const Bytes& frame)
{
    return Bytes(frame.begin() + 6, frame.begin() + 6 + frame[4]);
}
} // namespace

class SerialNumberTabTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheFormTexts();
    void gravarWritesWeekYearAndNumberAndVerifies();
    void gravarReportsReadBackThatDiffers();
    void gravarRefusesTextThatIsNotANumber_data();
    void gravarRefusesTextThatIsNotANumber();
    void gravarPortUnavailableIsABox();
    void aWeekOutsideTheYearIsRefusedBeforeAnythingIsReservedOrSent_data();
    void aWeekOutsideTheYearIsRefusedBeforeAnythingIsReservedOrSent();
    void plusOneSteps_data();
    void plusOneSteps();
    void plusOneOnTextThatIsNotANumberKeepsIt();
    void apagaEmptiesTheLog();
    void recordButtonsBesideTheFormControls();

private:
    QStringList memoLines() const { return FormFixture::lines(fx_.form->Memo5); }

    FormFixture fx_;
    // Made anew for each test. Members are destroyed in reverse order, so without cleanup() this
    // folder would go before the form in fx_.
    std::unique_ptr<QTemporaryDir> recordFolder_;
};

void SerialNumberTabTest::init()
{
    // "Gravar" keeps its record: never in the technician's own data folder.
    recordFolder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(recordFolder_->isValid());
    // A value inherited from the shell could otherwise reach the form under test.
    qunsetenv("VR52LQ_RECORD_URL");
    qputenv("VR52LQ_RECORD_PATH", recordFolder_->filePath(QStringLiteral("registro.sqlite")).toLocal8Bit());
    // Set before setUp(), because the form's starting week comes from this date. So does the year
    // 24 inside the numbers the tests expect.
    ui_hooks::currentDate = [] { return QDate(2024, 3, 1); }; // a Friday of week 09
    qputenv("VR52LQ_STATION_FILE", recordFolder_->filePath(QStringLiteral("estacao.ini")).toLocal8Bit());
    fx_.setUp(false);
    fx_.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(fx_.form.get()));
    fx_.form->PageControl1->setCurrentWidget(fx_.form->TabSheet6);
}

void SerialNumberTabTest::cleanup()
{
    // The form goes first, as it may use files in the folder until it is gone.
    fx_.tearDown();
    recordFolder_.reset();
}

void SerialNumberTabTest::startsWithTheFormTexts()
{
    QCOMPARE(fx_.form->Label32->text(), QStringLiteral("Semana"));
    QCOMPARE(fx_.form->Edit11->text(), QStringLiteral("09")); // this week, in range

    QCOMPARE(fx_.form->Label33->text(), U("Número"));
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("001"));
    QCOMPARE(fx_.form->Button31->text(), QStringLiteral("Gravar"));
    QCOMPARE(fx_.form->Button36->text(), QStringLiteral("+1"));
    QCOMPARE(fx_.form->Button35->text(), QStringLiteral("Apaga"));
    QVERIFY(fx_.form->Memo5->toPlainText().isEmpty());
    // Typing stops at two and three characters.
    for (QLineEdit* edit : {fx_.form->Edit11, fx_.form->Edit12}) {
        // Emptied first, so the limit is met by the typed digits alone: 12345 ends as 12 in one
        // field and 123 in the other.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("12345"));
    }
    QCOMPARE(fx_.form->Edit11->text(), QStringLiteral("12"));
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("123"));
}

void SerialNumberTabTest::gravarWritesWeekYearAndNumberAndVerifies()
{
    // Week 05, year 24 and the starting number 001 join as 0524001, that is 524001 or 0x0007FEE1.
    fx_.form->Edit11->setText(QStringLiteral("05"));
    fx_.form->Button31->click();

    const auto requests = fx_.sim->Requests();
    QCOMPARE(requests.size(), std::size_t{2});
    // Bytes 4 to 7 of the data, counted from 0, carry the joined number with its high byte first.
    QCOMPARE(RequestData(requests[0]), (Bytes{0x3C, 0x01, 0x97, 0x2B, 0x00, 0x07, 0xFE, 0xE1, 0x20}));
    QCOMPARE(RequestData(requests[1]), (Bytes{0x0C, 0x02, 0x70}));
    QCOMPARE(memoLines(), (QStringList{QStringLiteral("Tag gravado!!"), QStringLiteral("TAG lido!!"),
                                       QStringLiteral("00.07.FE.E1 - 524001")}));
    QCOMPARE(fx_.sim->activeTag().factoryId, (std::array<uint8_t, 4>{0x00, 0x07, 0xFE, 0xE1}));
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(fx_.messages.isEmpty() && fx_.errors.isEmpty());
}

void SerialNumberTabTest::gravarReportsReadBackThatDiffers()
{
    vr52sim::ActiveTagState tag;
    // The simulated tag keeps 0x0007FEE0, or 524000, one less than the number sent. The last log
    // line still shows the number asked for, not the one read back.
    tag.storeOtherId = std::array<uint8_t, 4>{0x00, 0x07, 0xFE, 0xE0};
    fx_.sim->setActiveTag(tag);
    fx_.form->Edit11->setText(QStringLiteral("05"));
    fx_.form->Button31->click();
    QCOMPARE(memoLines(), (QStringList{QStringLiteral("Tag gravado!!"), U("Gravação inválida!!"),
                                       QStringLiteral("00.07.FE.E1 - 524001")}));
}

void SerialNumberTabTest::gravarRefusesTextThatIsNotANumber_data()
{
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("number");
    QTest::newRow("letter in the week") << QStringLiteral("0A") << QStringLiteral("001");
    QTest::newRow("letter in the number") << QStringLiteral("05") << QStringLiteral("0O1");
    // 99, 24 and 99999999 join as 992499999999, above the 4294967295 that 32 bits hold. Week 99 is
    // out of range too, yet the box expected is the one for bad numbers, so the conversion is
    // judged before the week.
    QTest::newRow("beyond 32 bits") << QStringLiteral("99") << QStringLiteral("99999999");
}

void SerialNumberTabTest::gravarRefusesTextThatIsNotANumber()
{
    QFETCH(QString, week);
    QFETCH(QString, number);
    fx_.form->Edit11->setText(week);
    fx_.form->Edit12->setText(number);
    fx_.form->Button31->click();
    QCOMPARE(fx_.messages, QStringList{U("Erro da execução da função!!")});
    // An empty simulator log shows that the refusal came before a single byte was sent.
    QVERIFY(fx_.sim->ReceivedBytes().empty());
    QVERIFY(fx_.form->Memo5->toPlainText().isEmpty());
}

void SerialNumberTabTest::aWeekOutsideTheYearIsRefusedBeforeAnythingIsReservedOrSent_data()
{
    QTest::addColumn<QString>("week");
    // 54 is the first value above the range; "0" and "-0" are other spellings of zero, which the
    // text alone might let through.
    for (const char* week : {"00", "0", "-0", "54", "99"})
        QTest::newRow(week) << QString::fromLatin1(week);
}

// It would go into the tag for good ("-0" gives FF.FF.9A.6F): neither
// "Gravar" nor "Próximo livre" opens the record or the port.
void SerialNumberTabTest::aWeekOutsideTheYearIsRefusedBeforeAnythingIsReservedOrSent()
{
    QFETCH(QString, week);
    fx_.form->Edit11->setText(week);
    fx_.form->Button31->click();
    fx_.form->btPROX->click();
    // One box for each click, the first from "Gravar" and the second from "Próximo livre".
    QCOMPARE(fx_.messages, (QStringList{U("Semana inválida: deve ser de 01 a 53."),
                                        U("Semana inválida: deve ser de 01 a 53.")}));
    QVERIFY(fx_.sim->ReceivedBytes().empty());
    QVERIFY(fx_.form->Memo5->toPlainText().isEmpty());
    // A reserved number would replace the 001. The folder was new at the start of this test, so a
    // record file in it would mean that the record had been opened.
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("001"));
    QVERIFY(!QFile::exists(recordFolder_->filePath(QStringLiteral("registro.sqlite"))));
}

void SerialNumberTabTest::gravarPortUnavailableIsABox()
{
    // Week and number keep their valid starting texts, so the click gets as far as opening the
    // port.
    FormFixture::unplugCom1();
    fx_.form->Button31->click();
    QCOMPARE(fx_.messages, QStringList{U("Erro ao abrir a porta serial!!")});
    QVERIFY(fx_.form->Memo5->toPlainText().isEmpty());
}

void SerialNumberTabTest::plusOneSteps_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("001") << QStringLiteral("001") << QStringLiteral("002");
    QTest::newRow("099") << QStringLiteral("099") << QStringLiteral("100");
    // Three digits are the least width, not a limit: 099 keeps its width as 100, and 999 grows to
    // 1000.
    QTest::newRow("999") << QStringLiteral("999") << QStringLiteral("1000");
}

void SerialNumberTabTest::plusOneSteps()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    fx_.form->Edit12->setText(before);
    fx_.form->Button36->click();
    QCOMPARE(fx_.form->Edit12->text(), after);
    if (after.size() > 3) {
        // More digits than can be typed, and "Gravar" uses them all.
        fx_.form->Edit11->setText(QStringLiteral("05"));
        fx_.form->Button31->click();
        // 05, 24 and 1000 join as 5241000, which is 0x004FF8A8.
        QCOMPARE(memoLines().last(), QStringLiteral("00.4F.F8.A8 - 5241000"));
    }
}

void SerialNumberTabTest::plusOneOnTextThatIsNotANumberKeepsIt()
{
    fx_.form->Edit12->setText(QStringLiteral("1a"));
    fx_.form->Button36->click();
    // This failure is collected in fx_.errors, whereas the refusals of "Gravar" arrive in
    // fx_.messages.
    QCOMPARE(fx_.errors.size(), 1);
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("1a"));
}

void SerialNumberTabTest::apagaEmptiesTheLog()
{
    fx_.form->Memo5->setPlainText(QStringLiteral("a\nb"));
    fx_.form->Button35->click();
    QVERIFY(fx_.form->Memo5->toPlainText().isEmpty());
}

void SerialNumberTabTest::recordButtonsBesideTheFormControls()
{
    QCOMPARE(fx_.form->btPROX->text(), U("Próximo livre"));
    QCOMPARE(fx_.form->btREG->text(), QStringLiteral("Registro"));
    // A build without the record says so, and offers nothing that reads it.
    const bool available = SerialNumberRecord::UnavailableText() == nullptr;
    // Comparing with the flag lets both kinds of build pass: the label is empty exactly when the
    // two buttons are enabled.
    QCOMPARE(fx_.form->lbREG->text().isEmpty(), available);
    QCOMPARE(fx_.form->btPROX->isEnabled(), available);
    QCOMPARE(fx_.form->btREG->isEnabled(), available);
}

QTEST_MAIN(SerialNumberTabTest)
#include "serial_number_tab_test.moc"
