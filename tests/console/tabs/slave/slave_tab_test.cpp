/*
 * Clicks the buttons of the form's slave tab against a simulated reader and checks what each click
 * leaves in the memo, the message boxes and the reader. Most of the work is table driven:
 * successCases() and failureCases() describe a click and its expected traces, and the matching
 * slots run one row at a time on a form set up for that row alone. Other rows cover a port that
 * cannot be opened and values that must be refused before it is opened. The last two tests run the
 * polling loop on its real timer, so they need the event loop and wait with generous limits.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <vector>

#include "exchange/frame_exchange.h"
#include "form_fixture.h"
#include "link/trace.h"
#include "tshape.h"

using vr52sim::Fault;
using vr52sim::SimulatedReader;
using Bytes = std::vector<uint8_t>;

namespace {

// The measured time changes from run to run, so successfulHandlers() matches a pattern where it
// meets this marker and compares the other lines as they are.
const QString kTimeLine = QStringLiteral("<time>"); // "Tempo: n mS", any n

// One click that must succeed. prepare runs before the click and check after it; either may be
// empty, and is then skipped. lines and boxes must list everything the click adds, as an extra
// line or box fails the test too.
struct SuccessCase {
    const char* name;
    const char* button;
    std::function<void(TForm1&, SimulatedReader&)> prepare;
    QStringList lines; // added to Memo1, in order
    QStringList boxes;
    std::function<void(TForm1&, SimulatedReader&)> check;
};

// Sets the text from code, not by key strokes. The name must be that of a QLineEdit in the form,
// since findChild() returns null for an unknown one and the result is used at once.
void setEdit(TForm1& w, const char* name, const QString& text)
{
    w.findChild<QLineEdit*>(name)->setText(text);
}

// The reader holds the relay time as a count of 250 ms steps in parameter 13. 1000 gives 4, 260 is
// cut down to 1, and anything below one step, negative values included, becomes 1. The memo shows
// the time really stored, so 260 is reported as 250.
SuccessCase relayTimeCase(const char* typed, uint8_t count, const char* shown)
{
    // The lambdas capture by value because they are kept in a static table and run long after this
    // function has returned.
    return {typed, "Button26", [typed](TForm1& w, SimulatedReader&) { setEdit(w, "Edit7", typed); },
            {U("Tempo de relé gravado com sucesso!!"), QStringLiteral("Tempo = %1 ms.").arg(shown)}, {},
            [count](TForm1&, SimulatedReader& s) { QCOMPARE(s.parameter(13), Bytes{count}); }};
}

// The delay is sent in steps of 100 ms, so 2000 becomes 20. A negative sentCount stands for a
// value that must be refused with the given box and without any request.
SuccessCase supplyDelayCase(const char* typed, const char* box, int sentCount)
{
    return {typed, "Button32",
            [typed](TForm1& w, SimulatedReader& s) {
                // No accepted row sends 0x55, so finding it afterwards proves that nothing was
                // written, and finding 0 proves that a zero was.
                s.setSupplyDelay(0x55);
                setEdit(w, "ed24V", typed);
            },
            {}, {U(box)},
            [sentCount](TForm1&, SimulatedReader& s) {
                // A refused value leaves the 0x55 from the preparation in place; an accepted one
                // replaces it with the count.
                QCOMPARE(s.supplyDelay(), uint8_t(sentCount < 0 ? 0x55 : sentCount));
                if (sentCount < 0)
                    QVERIFY(s.Requests().empty());
            }};
}

// The field is read as hexadecimal: the typed text 82 reaches the reader as 0x82, not as decimal
// 82.
SuccessCase headWriteCase(const char* typed, uint8_t sent)
{
    return {typed, "Button7", [typed](TForm1& w, SimulatedReader&) { setEdit(w, "Edit2", typed); },
            {U("Gravação concluída!"), kTimeLine}, {},
            [sent](TForm1&, SimulatedReader& s) { QCOMPARE(s.headAddress(), sent); }};
}

// Parameter 6 packs two settings: bit 0x10 is the state of cbENV and the rest is the index in
// cbPROT. 0x12 thus gives index 2 with the box checked, and 0x01 gives index 1 with it unchecked.
// For 0x15 the rest is 5, beyond the three entries of the list, so only the box follows the
// reader.
SuccessCase protocolReadCase(const char* name, uint8_t stored, int startIndex, int index, bool sendAlways)
{
    return {name, "Button14",
            [stored, startIndex](TForm1& w, SimulatedReader& s) {
                s.setParameter(6, {stored});
                w.cbPROT->setCurrentIndex(startIndex);
                // Starts the box at the opposite of the expected state, so the test passes only if
                // the read really changes it.
                w.cbENV->setChecked(!(stored & 0x10));
            },
            {U("Leitura concluída!: $") + QStringLiteral("%1").arg(stored, 2, 16, QLatin1Char('0')).toUpper(),
             kTimeLine},
            {},
            [index, sendAlways](TForm1& w, SimulatedReader&) {
                QCOMPARE(w.cbPROT->currentIndex(), index);
                QCOMPARE(w.cbENV->isChecked(), sendAlways);
            }};
}

// The table is built on the first call and lives until the program ends, so references into it
// stay valid between the _data slot and the test. Being local, it also copies kTimeLine only after
// that has been initialised.
const std::vector<SuccessCase>& successCases()
{
    // Some expected values need working out. The pulse text 123456 reaches the reader as its first
    // five characters. The tag 0012345678 is hexadecimal, and 0x12345678 is 305419896. The serial
    // number 654321 is stored in three bytes, high byte first, as 09 FB F1.
    static const std::vector<SuccessCase> cases = {
        {"beep", "Button2", {}, {}, {}, [](TForm1&, SimulatedReader& s) { QCOMPARE(s.beeps(), 1); }},
        {"relay on", "Button3", {}, {}, {}, [](TForm1&, SimulatedReader& s) { QVERIFY(s.relay()); }},
        {"relay off", "Button4", [](TForm1&, SimulatedReader& s) { s.setRelay(true); }, {}, {},
         [](TForm1&, SimulatedReader& s) { QVERIFY(!s.relay()); }},
        {"pulse", "Button5", [](TForm1& w, SimulatedReader&) { setEdit(w, "Edit1", "123456"); }, {}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.pulses(), std::vector<std::string>{"12345"}); }},
        {"tag read", "Button1", [](TForm1&, SimulatedReader& s) { s.setTag("0012345678"); },
         {"Hexa: 0012345678 - Decimal: 305419896", kTimeLine}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.Requests().back()[6], uint8_t{'N'}); }},
        {"tag read, E1 checked, negative", "Button1",
         [](TForm1& w, SimulatedReader& s) {
             // The decimal form takes the low 32 bits as a signed number and leaves out the
             // leading FF: 0x80000001 is -2147483647. With cbE1 checked, the first data byte of
             // the request turns from N to S.
             s.setTag("FF80000001");
             w.cbE1->setChecked(true);
         },
         {"Hexa: FF80000001 - Decimal: -2147483647", kTimeLine}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.Requests().back()[6], uint8_t{'S'}); }},
        {"input levels", "Button6",
         [](TForm1&, SimulatedReader& s) {
             // Mixed levels, so that two inputs swapped in the reply or in the memo would show, at
             // least next to E2.
             s.setInputs(true, false, true);
             s.setRelay(true);
         },
         {"E1: 1", "E2: 0", "E3: 1", U("RELÉ: 1"), kTimeLine}, {}, {}},
        {"serial number write", "Button8", [](TForm1& w, SimulatedReader&) { setEdit(w, "Edit3", "654321"); },
         {U("Gravação concluída!"), kTimeLine}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.parameter(0), (Bytes{0x09, 0xFB, 0xF1})); }},
        {"serial number read", "Button9",
         [](TForm1& w, SimulatedReader& s) {
             // 0x01E240 is 123456, which is also the field's starting text. The field is therefore
             // emptied, or a read that never filled it would pass.
             s.setParameter(0, {0x01, 0xE2, 0x40});
             setEdit(w, "Edit3", "");
         },
         {U("Leitura concluída!: 123456"), kTimeLine}, {},
         [](TForm1& w, SimulatedReader&) { QCOMPARE(w.Edit3->text(), QStringLiteral("123456")); }},
        headWriteCase("82", 0x82),
        headWriteCase("83", 0x83),
        {"head read", "Button10",
         [](TForm1& w, SimulatedReader& s) {
             // The address is shown as two hexadecimal digits, so 0x05 must come back as 05 with
             // its leading zero.
             s.setHeadAddress(0x05);
             setEdit(w, "Edit2", "");
         },
         {U("Leitura concluída!: $05"), kTimeLine}, {},
         [](TForm1& w, SimulatedReader&) { QCOMPARE(w.Edit2->text(), QStringLiteral("05")); }},
        {"facility write", "Button11", [](TForm1& w, SimulatedReader&) { setEdit(w, "Edit4", "FF"); },
         {U("Gravação concluída!"), kTimeLine}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.parameter(8), Bytes{0xFF}); }},
        {"facility read", "Button12", [](TForm1&, SimulatedReader& s) { s.setParameter(8, {0x3C}); },
         {U("Leitura concluída: $3C"), kTimeLine}, {},
         [](TForm1& w, SimulatedReader&) { QCOMPARE(w.Edit4->text(), QStringLiteral("3C")); }},
        {"protocol write", "Button13",
         [](TForm1& w, SimulatedReader&) {
             // Index 2 with the box checked is stored as 0x02 + 0x10 = 0x12, the same packing that
             // the protocol read cases take apart.
             w.cbPROT->setCurrentIndex(2);
             w.cbENV->setChecked(true);
         },
         {U("Gravação concluída!"), kTimeLine}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.parameter(6), Bytes{0x12}); }},
        protocolReadCase("protocol read 0x12", 0x12, 0, 2, true),
        protocolReadCase("protocol read 0x01", 0x01, 0, 1, false),
        // A protocol the list does not hold leaves the list where it was.
        protocolReadCase("protocol read 0x15", 0x15, 1, 1, true),
        relayTimeCase("250", 1, "250"),
        relayTimeCase("1000", 4, "1000"),
        relayTimeCase("260", 1, "250"),
        relayTimeCase("100", 1, "250"),
        relayTimeCase("0", 1, "250"),
        relayTimeCase("-500", 1, "250"),
        relayTimeCase("63750", 255, "63750"),
        {"read timeout write", "Button17", [](TForm1& w, SimulatedReader&) { setEdit(w, "Edit8", "255"); },
         {"Tempo gravado com sucesso!!"}, {},
         [](TForm1&, SimulatedReader& s) { QCOMPARE(s.parameter(14), Bytes{255}); }},
        {"read timeout read", "Button23", [](TForm1&, SimulatedReader& s) { s.setParameter(14, {30}); },
         {"Tempo: 30"}, {}, [](TForm1& w, SimulatedReader&) { QCOMPARE(w.Edit8->text(), QStringLiteral("30")); }},
        supplyDelayCase("2000", "Delay gravado!!", 20),
        supplyDelayCase("0", "Delay gravado!!", 0),
        supplyDelayCase("-300", "Valor deve ser maior ou igual a 0!!", -1),
        supplyDelayCase("150", "Valor deve ser múltiplo de 100mS!!", -1),
        supplyDelayCase("2050", "Valor deve ser múltiplo de 100mS!!", -1),
        supplyDelayCase("2100", "Valor deve ser menor ou igual a 2000!!", -1),
        supplyDelayCase("abc", "Dado inválido!!", -1),
        {"supply delay read", "Button33", [](TForm1&, SimulatedReader& s) { s.setSupplyDelay(7); },
         {"Tempo de delay: 700 ms"}, {},
         [](TForm1& w, SimulatedReader&) { QCOMPARE(w.ed24V->text(), QStringLiteral("700")); }},
    };
    return cases;
}

// One click that must fail under a given fault. Each row sets either box or line and leaves the
// other null; failedHandlers() takes null as "nothing of this kind may appear", so a failure
// reported in both places does not pass.
struct FailureCase {
    const char* button;
    Fault fault;
    const char* box;  // message box, or
    const char* line; // line added to Memo1
};

// The number after byERR follows the fault: 08 for a bad checksum, 05 for an answer from the wrong
// head and 00 for a reply that is not the acknowledgement. The handlers for the relay time, the
// read timeout and the supply delay report a fixed text without it.
const std::vector<FailureCase>& failureCases()
{
    static const char* kChecksumBox = "Erro de comunicação!! byERR = 08";
    static const std::vector<FailureCase> cases = {
        {"Button2", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button3", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button4", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button5", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button1", Fault::WrongHead, "Erro de comunicação!! byERR = 05", nullptr},
        {"Button6", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button8", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button9", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button7", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button10", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button11", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button12", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button13", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button14", Fault::BadChecksum, kChecksumBox, nullptr},
        {"Button26", Fault::BadChecksum, nullptr, "Erro na gravação do tempo de relé!!"},
        {"Button17", Fault::BadChecksum, nullptr, "Erro na gravação do tempo!!"},
        {"Button23", Fault::BadChecksum, nullptr, "Erro na leitura do tempo!!"},
        {"Button32", Fault::BadChecksum, "Erro na gravação do delay!!", nullptr},
        {"Button33", Fault::BadChecksum, nullptr, "Erro ao ler delay!!"},
        // A valid reply that is not the acknowledgement: status 00.
        {"Button7", Fault::NotOk, "Erro de comunicação!! byERR = 00", nullptr},
        {"Button13", Fault::NotOk, "Erro de comunicação!! byERR = 00", nullptr},
        {"Button26", Fault::NotOk, nullptr, "Erro na gravação do tempo de relé!!"},
        {"Button32", Fault::NotOk, "Erro na gravação do delay!!", nullptr},
    };
    return cases;
}

} // namespace

class SlaveTabTest : public QObject {
    Q_OBJECT

private slots:
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void controlsStartWithTheirTexts();
    void successfulHandlers_data();
    void successfulHandlers();
    void failedHandlers_data();
    void failedHandlers();
    void openFailures_data();
    void openFailures();
    void refusedValuesOpenNothing_data();
    void refusedValuesOpenNothing();
    void pollingStopsAfterExactlyOneMoreRead();
    void pollingLogsFailuresWithoutStatus();

private:
    TForm1& form() { return *f_.form; }
    // Returns null if the form has no push button of that name, so callers must pass one that
    // exists.
    QPushButton* button(const char* name) { return form().findChild<QPushButton*>(name); }
    // Drops the first line, the text "Memo1" that the memo holds from the start, and leaves what
    // the handlers added.
    QStringList newLines() const { return FormFixture::lines(f_.form->Memo1).mid(1); }
    FormFixture f_;
};

void SlaveTabTest::controlsStartWithTheirTexts()
{
    const std::pair<const char*, const char*> edits[] = {{"Edit1", "200"}, {"Edit2", "80"},  {"Edit3", "123456"},
                                                         {"Edit4", "00"},  {"Edit7", "250"}, {"Edit8", "45"},
                                                         {"ed24V", "0"}};
    for (const auto& [name, text] : edits)
        QCOMPARE(form().findChild<QLineEdit*>(name)->text(), U(text));
    const std::pair<const char*, const char*> buttons[] = {
        {"Button2", "Beep"},           {"Button1", "Leitura Tag Ativo"}, {"Button3", "Aciona Relé"},
        {"Button6", "Nível Lógico das Portas"}, {"Button8", "Grava N. Série"}, {"Button12", "Lê F. Code"},
        {"Button34", "Start Slave"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(button(name)->text(), U(caption));
    // Tests that click this button must enable it first, since click() does nothing on a disabled
    // button.
    QVERIFY(!button("Button8")->isEnabled());
    QCOMPARE(form().Memo1->toPlainText(), QStringLiteral("Memo1"));
    QCOMPARE(form().cbPROT->currentText(), U("Padrão"));
    QCOMPARE(form().cbPROT->count(), 3);
    // Two line breaks, so the label's text has three lines.
    QCOMPARE(form().Label35->text().count('\n'), 2);
    QVERIFY(!form().cbMTR->isChecked() && !form().cbE1->isChecked() && !form().cbENV->isChecked());
}

// Each row carries only an index into the table, and the case's name becomes the row's name in the
// test output.
void SlaveTabTest::successfulHandlers_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(successCases().size()); ++i)
        QTest::newRow(successCases()[static_cast<std::size_t>(i)].name) << i;
}

void SlaveTabTest::successfulHandlers()
{
    QFETCH(int, index);
    const SuccessCase& c = successCases()[static_cast<std::size_t>(index)];
    if (c.prepare)
        c.prepare(form(), *f_.sim);
    // Forgets whatever the preparation caused, so that the checks on Requests() see only what this
    // click sent.
    f_.sim->ClearLog();

    const auto clicked = button(c.button);
    clicked->setEnabled(true); // Button8 is disabled in the window; its handler is still there
    clicked->click();

    const QStringList lines = newLines();
    // Must come before the loop: a failed comparison leaves the function here, which keeps
    // c.lines[i] within its list.
    QCOMPARE(lines.size(), c.lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (c.lines[i] == kTimeLine)
            QVERIFY2(QRegularExpression("^Tempo: \\d+ mS$").match(lines[i]).hasMatch(), qPrintable(lines[i]));
        else
            QCOMPARE(lines[i], c.lines[i]);
    }
    QCOMPARE(f_.messages, c.boxes);
    QVERIFY(f_.errors.isEmpty());
    // A failed comparison inside check returns from the lambda only. The failure is recorded, and
    // the lines below still run.
    if (c.check)
        c.check(form(), *f_.sim);
    // Whatever the handler did, it must give back the port and take down the wait cursor.
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void SlaveTabTest::failedHandlers_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(failureCases().size()); ++i) {
        const FailureCase& c = failureCases()[static_cast<std::size_t>(i)];
        // Button7, Button13, Button26 and Button32 are listed twice, so the fault is part of the
        // row's name to tell the two apart.
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(c.button, c.fault == Fault::NotOk ? "NotOk" : "fault")))
            << i;
    }
}

void SlaveTabTest::failedHandlers()
{
    QFETCH(int, index);
    const FailureCase& c = failureCases()[static_cast<std::size_t>(index)];
    // With a tag present, a failed tag read comes from the fault and not from an empty field.
    f_.sim->setTag("0000000001");
    f_.sim->SetFault(c.fault);
    // Needed for Button8, which starts disabled and would ignore the click.
    button(c.button)->setEnabled(true);

    button(c.button)->click();

    // Null becomes an empty list, so an unexpected box or memo line fails the test as surely as a
    // missing one.
    QCOMPARE(f_.messages, c.box ? QStringList{U(c.box)} : QStringList{});
    QCOMPARE(newLines(), c.line ? QStringList{U(c.line)} : QStringList{});
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// The handlers differ in how they report a closed port: most show nothing, and the others use
// three different texts. An empty box column means that no message may appear.
void SlaveTabTest::openFailures_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::newRow("Button2") << "Button2" << U("Não foi possível abrir a porta serial!!");
    for (const char* silent : {"Button1", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8",
                               "Button9", "Button10", "Button11", "Button12", "Button13", "Button14"})
        QTest::newRow(silent) << silent << QString();
    for (const char* name : {"Button26", "Button17", "Button23", "Button32"})
        QTest::newRow(name) << name << U("Erro ao abrir a serial!!");
    QTest::newRow("Button33") << "Button33" << U("Erro ao abrir serial!!");
}

void SlaveTabTest::openFailures()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    FormFixture::unplugCom1();
    // The fetched variable named button hides the member function of that name, hence the direct
    // search in the form.
    form().findChild<QPushButton*>(button)->setEnabled(true);

    form().findChild<QPushButton*>(button)->click();

    QCOMPARE(f_.messages, box.isEmpty() ? QStringList{} : QStringList{box});
    QVERIFY(newLines().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Values the reader's one-byte settings cannot hold.
void SlaveTabTest::refusedValuesOpenNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    // 64000 / 250 would be 256 steps, one more than a byte holds; 63750 / 250 = 255 is the last
    // that fits.
    QTest::newRow("relay time 64000") << "Button26" << "Edit7" << "64000" << U("Valor deve ser menor ou igual a 63750!!");
    QTest::newRow("timeout 256") << "Button17" << "Edit8" << "256" << U("Valor deve estar entre 0 e 255!!");
    QTest::newRow("timeout -1") << "Button17" << "Edit8" << "-1" << U("Valor deve estar entre 0 e 255!!");
    QTest::newRow("supply delay -100") << "Button32" << "ed24V" << "-100" << U("Valor deve ser maior ou igual a 0!!");
    // A head answers to 80..83 only; the whole typed number counts, not its low byte.
    for (const char* head : {"84", "7F", "00", "FF", "1FF", "180", "8g"})
        QTest::newRow(qPrintable(QStringLiteral("head %1").arg(head)))
            << "Button7" << "Edit2" << head << U("Endereço deve estar entre 80 e 83!!");
}

void SlaveTabTest::refusedValuesOpenNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, box);
    int opens = 0;
    // Counts each opening of the port, which an empty request list alone would not reveal: a
    // handler could open the port and close it again without sending.
    vr52lq::SetTraceSink([&opens](const vr52lq::TraceEvent& e) { opens += e.kind == vr52lq::TraceKind::Open; });
    form().findChild<QLineEdit*>(edit)->setText(text);

    form().findChild<QPushButton*>(button)->click();

    // The sink refers to the local counter, so it is removed before the comparisons, any of which
    // may leave the function early.
    vr52lq::SetTraceSink(nullptr);
    QCOMPARE(f_.messages, QStringList{box});
    QVERIFY(f_.errors.isEmpty());
    QVERIFY(newLines().isEmpty());
    QCOMPARE(opens, 0);
    QVERIFY(f_.sim->Requests().empty());
}

void SlaveTabTest::pollingStopsAfterExactlyOneMoreRead()
{
    f_.sim->setTag("0012345678");
    const QString read = QStringLiteral("Hexa: 0012345678 - Decimal: 305419896");

    button("Button34")->click();
    QCOMPARE(button("Button34")->text(), QStringLiteral("Slave"));
    // The first click only starts the loop: it sets the flag, starts the timer and logs the start
    // line. The reads come with the timer's ticks.
    QVERIFY(form().SlavePolling && form().Timer4->isActive());
    QCOMPARE(newLines(), QStringList{U("Início da Captura!")});
    QTRY_VERIFY_WITH_TIMEOUT(newLines().count(read) >= 2, 10000);

    // Between two ticks: the next tick still reads, then ends the loop.
    const qsizetype readsBefore = newLines().count(read);
    button("Button34")->click();
    // The flag drops at once, while the timer runs on until its next tick has read and logged the
    // end.
    QVERIFY(!form().SlavePolling);
    QTRY_VERIFY_WITH_TIMEOUT(newLines().last() == U("Captura finalizada!"), 10000);
    QCOMPARE(newLines().count(read), readsBefore + 1);
    QCOMPARE(button("Button34")->text(), QStringLiteral("Start Slave"));
    QVERIFY(!form().Timer4->isActive());
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(form().spA->isHidden());
    // Every read asked without checking E1, whatever the box shows.
    for (const auto& request : f_.sim->Requests())
        QCOMPARE(request[6], uint8_t{'N'});
}

void SlaveTabTest::pollingLogsFailuresWithoutStatus()
{
    f_.sim->setTag("0012345678");
    // The fault stays set for the whole test, so two logged errors show that the loop goes on
    // after a failed read.
    f_.sim->SetFault(Fault::BadChecksum);
    form().cbE1->setChecked(true);
    button("Button34")->click();
    // The line has no byERR number here, unlike the box that a single tag read shows for a
    // failure.
    QTRY_VERIFY_WITH_TIMEOUT(newLines().count(U("Erro de comunicação!!")) >= 2, 10000);
    button("Button34")->click();
    QTRY_VERIFY_WITH_TIMEOUT(newLines().last() == U("Captura finalizada!"), 10000);
    // A box at each failed tick would hold up the loop, so polling reports to the memo alone.
    QVERIFY(f_.messages.isEmpty());
}

QTEST_MAIN(SlaveTabTest)
#include "slave_tab_test.moc"
