// The production station through its controls: a plan chosen, the operator
// named, a unit's code scanned (typed, then Enter), against a runner and a
// record of the test's own on the real window's services and port.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form_fixture.h"

#if VR52LQ_HAVE_RECORD
#include "record_error.h"
#include "run_record.h"
#include "station/station_parts.h"
#include "station/station_report_dialog.h"
#include "station/station_window.h"
#include "text/csv_field.h"
#include "text/win1252.h"
#include "tool_steps.h"
#include "window_services.h"

namespace record = vr52lq::record;

namespace {
const char* const kPlan = "# Teste final\n"
                          "nome: Teste final\n"
                          "beep\n"
                          "read-inputs            => E1: 1; E2: 0\n"
                          "write-serial {unidade}\n";

// What each command answers, and what the station's window looked like
// while each step ran.
struct Script {
    // Keyed by a step's first word; each value is the exit code and the output lines. These
    // answers satisfy kPlan, so a test that changes nothing ends approved.
    std::map<std::string, std::pair<int, std::vector<std::string>>> answers{
        {"beep", {0, {"Beep OK"}}},
        {"read-inputs", {0, {"E1: 1", "E2: 0"}}},
        {"write-serial", {0, {"Gravado"}}},
    };
    // Gets the step's index counted from 0. It is called before the step's answer is given, so
    // what it reads is the state of the window and the port in mid-run.
    std::function<void(std::size_t step)> during; // runs inside each step
    // One entry for each step that reached the runner, in order, with the unit's code already
    // filled in. An empty list proves that nothing was sent.
    std::vector<std::vector<std::string>> ran;
};

// Answers steps from a Script it only refers to. The station makes its runner through a factory
// and owns it; the script stays with the test, which can read what ran after the runner is gone.
class ScriptedRunner : public vr52lq::StepRunner {
public:
    explicit ScriptedRunner(Script& script) : script_(script) {}
    int Run(const std::vector<std::string>& words, std::vector<std::string>& output) override
    {
        // Recorded before the hook is called, so that size() - 1 is this step's own index: 0 for
        // the first step.
        script_.ran.push_back(words);
        if (script_.during)
            script_.during(script_.ran.size() - 1);
        // at() throws for a command without a scripted answer, so a plan with a new command needs
        // an entry in answers first.
        const auto& [exitCode, lines] = script_.answers.at(words.at(0));
        output = lines;
        return exitCode;
    }
    // The device never counts as lost here, so a step's outcome rests on its exit code and output
    // alone.
    bool DeviceGone() const override { return false; }

private:
    Script& script_;
};

// The verdict stays empty from Begin() until Finish(), which is how a run still under way is told
// from a finished one.
struct KeptRun {
    record::RunStart start;
    std::optional<vr52lq::Verdict> verdict;
};

// Keeps the runs in memory for the tests to inspect. A run's id is its position in the list
// counted from 1: Begin() returns the new size, and Finish() takes 1 off to find the entry again.
// Runs must therefore never be removed or reordered.
class MemoryRecord : public StationRecord {
public:
    std::vector<KeptRun> runs;
    // The filters of Latest() and Report() go into one list in the order of the calls, so front()
    // is the first question asked and back() the most recent.
    std::vector<record::BatchFilter> asked;
    bool refuseBegin = false;

    std::string Station() override { return "Bancada 2"; }
    int64_t Begin(const record::RunStart& start) override
    {
        // Thrown before the run is added, so a refused start leaves the list empty.
        if (refuseBegin)
            throw record::RecordError("Registro de produção: o servidor não respondeu.");
        runs.push_back({start, std::nullopt});
        return static_cast<int64_t>(runs.size());
    }
    void Finish(int64_t id, const vr52lq::RunReport& report) override
    {
        // at() throws for an id that Begin() never gave; id 0 wraps round to a huge index and is
        // caught as well.
        runs.at(static_cast<std::size_t>(id - 1)).verdict = report.verdict;
    }
    std::vector<record::RunSummary> Latest(const record::BatchFilter& filter, int64_t) override
    {
        asked.push_back(filter);
        std::vector<record::RunSummary> latest;
        // Every run comes back, oldest first, whatever the filter or the limit. The tests look at
        // row 0 after a single run, where this makes no difference.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            record::RunSummary summary;
            summary.id = static_cast<int64_t>(i + 1);
            summary.unit = runs[i].start.unit;
            summary.verdict = runs[i].verdict ? vr52lq::VerdictText(*runs[i].verdict) : "em andamento";
            latest.push_back(summary);
        }
        return latest;
    }
    record::BatchReport Report(const record::BatchFilter& filter) override
    {
        asked.push_back(filter);
        record::BatchReport report;
        for (const KeptRun& run : runs) {
            ++report.runs;
            // An empty optional is unequal to every verdict, so an unfinished run adds to runs but
            // to none of the three counts. Two runs, one approved and one still open, give runs 2,
            // approved 1, failed 0, interrupted 0.
            report.approved += run.verdict == vr52lq::Verdict::Approved;
            report.failed += run.verdict == vr52lq::Verdict::Failed;
            report.interrupted += run.verdict == vr52lq::Verdict::Interrupted;
        }
        // One operator row takes all the runs, without looking at the names the runs were started
        // with. The name has a letter outside ASCII, which differs in bytes between UTF-8 and
        // Windows-1252.
        record::Count byOperator;
        byOperator.name = "João";
        byOperator.runs = report.runs;
        report.byOperator.push_back(byOperator);
        return report;
    }
};

// The colour checks compare channels instead of naming exact shades, so the palette can be
// adjusted a little without breaking the tests. For example (230, 150, 0) is amber: it is not
// reddish, as 230 is not above 300, nor greenish, as 150 is not above 460.
bool greenish(const QColor& c) { return c.green() > 2 * c.red(); }
bool reddish(const QColor& c) { return c.red() > 2 * c.green() && c.red() > 150; }
bool amber(const QColor& c) { return c.red() > 200 && c.green() > 120 && c.blue() < 80; }
} // namespace

// Each test builds its station as a local, on the window that init() has just set up. The local is
// destroyed when the test function returns, also after a failed check, and so before cleanup()
// takes the form down.
class StationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scannedUnitApprovedShowsGreenAndIsRecorded();
    void failingStepShowsRedNamingTheStep_data();
    void failingStepShowsRedNamingTheStep();
    void stopClickMidRunIsInterruptedNeverApproved();
    void portControlsDisabledDuringTheRunAndGivenBack();
    void windowEventsRunDuringTheRun();
    void nothingIsSentWhenThePlanOrTheRecordRefuses_data();
    void nothingIsSentWhenThePlanOrTheRecordRefuses();
    void operatorAndPlanAreRemembered();
    void reportShowsTheBatchAndExportsItAsWindows1252Csv();
    void btEstacaoOpensTheStationWindow();
    void anotherLoopOnThePortHoldsTheStationBack();
    void toolCommandsRunOnTheSimulatedReader_data();
    void toolCommandsRunOnTheSimulatedReader();

private:
    std::unique_ptr<StationWindow> newStation();
    void scan(StationWindow& station, const char* code);
    QString writePlan(const char* text);

    FormFixture f_;
    // One folder serves the whole class, so plano.txt is overwritten from test to test, not
    // created afresh.
    QTemporaryDir dir_;
    Script script_;
    // Points into the record that the latest newStation() handed over to its station. It owns
    // nothing and must not be used once that station is gone.
    MemoryRecord* record_ = nullptr;
};

// Runs before every test and every data row. The script is replaced so that answers changed by one
// row, and the steps it ran, don't reach the next. The file hook has to be set each time because
// tearDown() puts the hooks back to their defaults.
void StationWindowTest::init()
{
    f_.setUp();
    script_ = Script();
    ui_hooks::openFileName = [this] { return dir_.filePath(QStringLiteral("plano.txt")); };
    writePlan(kPlan);
}

void StationWindowTest::cleanup()
{
    f_.tearDown();
}

// Replaces the one plan file that the open-file hook names. A test that wants another plan writes
// it before newStation(), which is where the plan is chosen.
QString StationWindowTest::writePlan(const char* text)
{
    const QString path = dir_.filePath(QStringLiteral("plano.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return path;
}

// Returns a shown station with the plan chosen and the operator filled in, lacking only a unit's
// code. Pair it with scan() to start a run.
std::unique_ptr<StationWindow> StationWindowTest::newStation()
{
    auto memory = std::make_unique<MemoryRecord>();
    // Taken before the record is moved into the parts; afterwards the unique_ptr here is null.
    record_ = memory.get();
    StationParts parts{.makeRunner = [this] { return std::make_unique<ScriptedRunner>(script_); },
                       .check = [](std::vector<std::string>& words, const std::string&) -> std::optional<std::string> {
                           if (words.at(0) == "frobnicate")
                               return "comando desconhecido: frobnicate";
                           return std::nullopt;
                       },
                       .record = std::move(memory)};
    // No parent widget, so the unique_ptr is the sole owner and decides when the window goes.
    auto station = std::make_unique<StationWindow>(nullptr, f_.form->Window(), std::move(parts));
    station->show();
    station->btPlano->click();
    station->edOperador->setText(U("João"));
    return station;
}

// As a barcode scanner does: the code's characters, then Enter.
void StationWindowTest::scan(StationWindow& station, const char* code)
{
    QTest::keyClicks(station.edUnidade, U(code));
    // Enter is what starts the run. The tests then wait with QTRY_COMPARE, which keeps handling
    // events until the verdict appears.
    QTest::keyClick(station.edUnidade, Qt::Key_Return);
}

void StationWindowTest::scannedUnitApprovedShowsGreenAndIsRecorded()
{
    const auto station = newStation();
    scan(*station, "UN-0001");
    QTRY_COMPARE(station->lbVeredito->text(), U("APROVADO"));
    QVERIFY(greenish(station->pnVeredito->palette().color(QPalette::Window)));
    // pixelSize() is -1 for a font set in points, so this also requires the size to be given in
    // pixels.
    QCOMPARE(station->lbVeredito->font().pixelSize() >= 60 && station->lbVeredito->font().bold(), true);
    QCOMPARE(station->sgPassos->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(station->sgPassos->item(row, 2)->text(), U("ok"));
    // Column 1 shows the step as it was sent, with the code in place of {unidade}; column 2 shows
    // its result.
    QCOMPARE(station->sgPassos->item(2, 1)->text(), U("write-serial UN-0001"));
    QCOMPARE(script_.ran.back(), (std::vector<std::string>{"write-serial", "UN-0001"}));

    QCOMPARE(record_->runs.size(), std::size_t(1));
    QCOMPARE(record_->runs[0].start.unit, std::string("UN-0001"));
    QCOMPARE(record_->runs[0].start.operatorName, std::string("João"));
    QCOMPARE(record_->runs[0].start.planName, std::string("Teste final"));
    QCOMPARE(record_->runs[0].verdict, std::optional(vr52lq::Verdict::Approved));

    // Ready for the next unit; today's counts for this station beneath.
    QVERIFY(station->edUnidade->text().isEmpty());
    // focusWidget() names the field that would have the focus if the window were active, so the
    // check doesn't depend on the window system activating it.
    QCOMPARE(station->focusWidget(), station->edUnidade);
    QVERIFY2(station->lbHoje->text().contains(U("Bancada 2")) && station->lbHoje->text().contains(U("1 aprovadas")),
             qPrintable(station->lbHoje->text()));
    QCOMPARE(record_->asked.front().station, std::string("Bancada 2"));
    QCOMPARE(record_->asked.front().since, ui_hooks::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    QCOMPARE(station->sgUltimas->item(0, 2)->text(), U("APROVADO"));
    QVERIFY(f_.messages.isEmpty());
}

void StationWindowTest::failingStepShowsRedNamingTheStep_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("came");
    QTest::addColumn<QString>("detail");
    // The command itself succeeds and only its output is wrong.
    QTest::newRow("expectation missing") << 0 << "E1: 0" << "esperado: E1: 1; veio: E1: 0";
    // This output lacks "E1: 1" too, yet the reason must name the exit code: a failed command is
    // reported as such, not as a missing expectation.
    QTest::newRow("command failed") << 1 << "byERR = 02" << U("esperado: código de saída 0; veio: código de saída 1");
}

void StationWindowTest::failingStepShowsRedNamingTheStep()
{
    QFETCH(int, exitCode);
    QFETCH(QString, came);
    QFETCH(QString, detail);
    // Only read-inputs changes; beep still passes, so the failure falls on the second of three
    // steps.
    script_.answers["read-inputs"] = {exitCode, {came.toStdString()}};
    const auto station = newStation();
    scan(*station, "UN-0002");
    QTRY_COMPARE(station->lbVeredito->text(), U("REPROVADO"));
    QVERIFY(reddish(station->pnVeredito->palette().color(QPalette::Window)));
    const QString reason = station->lbMotivo->text();
    QVERIFY2(reason.contains(U("linha 4: read-inputs")) && reason.contains(detail), qPrintable(reason));
    QCOMPARE(station->sgPassos->rowCount(), 2); // stopped at the failing step
    QCOMPARE(station->sgPassos->item(1, 2)->text(), U("falhou"));
    QVERIFY(station->sgPassos->item(1, 4)->text().contains(detail));
    // beep and read-inputs ran; write-serial never reached the runner, so a failed unit gets no
    // serial.
    QCOMPARE(script_.ran.size(), std::size_t(2));
    QCOMPARE(record_->runs.at(0).verdict, std::optional(vr52lq::Verdict::Failed));
    QVERIFY(station->edUnidade->text().isEmpty());
}

void StationWindowTest::stopClickMidRunIsInterruptedNeverApproved()
{
    const auto station = newStation();
    // During the second step the operator clicks "Parar", as the window's
    // events come: the third step never runs.
    script_.during = [&](std::size_t step) {
        if (step == 1) {
            // On a mismatch QCOMPARE returns from this lambda only: the click is skipped and the
            // run goes on, but the test is already marked as failed.
            QCOMPARE(station->btIniciar->text(), U("Parar"));
            // Queued, so the click is not handled inside the step but when the window next handles
            // its events. The second step finishes normally, and the stop takes effect before the
            // third.
            QMetaObject::invokeMethod(station->btIniciar, &QPushButton::click, Qt::QueuedConnection);
        }
    };
    scan(*station, "UN-0003");
    QTRY_COMPARE(station->lbVeredito->text(), U("INTERROMPIDO"));
    QVERIFY(amber(station->pnVeredito->palette().color(QPalette::Window)));
    QCOMPARE(script_.ran.size(), std::size_t(2));
    QCOMPARE(record_->runs.at(0).verdict, std::optional(vr52lq::Verdict::Interrupted));
    QCOMPARE(station->btIniciar->text(), U("Iniciar"));
    QVERIFY(!station->Running());
}

void StationWindowTest::portControlsDisabledDuringTheRunAndGivenBack()
{
    const auto station = newStation();
    TForm1& form = *f_.form;
    std::vector<bool> portOpen, tabsEnabled, ownEnabled;
    script_.during = [&](std::size_t) {
        portOpen.push_back(vr52lq::PortOpen);
        // False only when Button2, btCAP and cbSER are all disabled and btEstacao is still
        // enabled. The last term is inverted because that button must stay usable during a run.
        tabsEnabled.push_back(form.Button2->isEnabled() || form.btCAP->isEnabled() || form.cbSER->isEnabled() ||
                              form.btEstacao->isEnabled() == false);
        // The start button stays enabled since it serves as "Parar" during the run, while the
        // unit's field is locked against a second scan.
        ownEnabled.push_back(station->btIniciar->isEnabled() && !station->edUnidade->isEnabled());
    };
    scan(*station, "UN-0004");
    QTRY_COMPARE(station->lbVeredito->text(), U("APROVADO"));
    // Comparing with three entries also proves that all three steps ran and that the port was open
    // in each, not just at the start.
    QCOMPARE(portOpen, std::vector<bool>(3, true));
    QCOMPARE(tabsEnabled, std::vector<bool>(3, false));
    QCOMPARE(ownEnabled, std::vector<bool>(3, true));
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(form.Button2->isEnabled() && form.btCAP->isEnabled() && form.cbSER->isEnabled());
    QVERIFY(!form.Window().LoopHoldsPort() && !form.Window().PortWorkUnderWay());
}

void StationWindowTest::windowEventsRunDuringTheRun()
{
    const auto station = newStation();
    int fired = 0;
    QTimer ticker;
    // An interval of 0 fires whenever the event loop has nothing else waiting, so the count grows
    // each time the window gets to handle events.
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, [&fired] { ++fired; });
    std::vector<int> seen;
    script_.during = [&](std::size_t) { seen.push_back(fired); };
    ticker.start();
    scan(*station, "UN-0005");
    QTRY_COMPARE(station->lbVeredito->text(), U("APROVADO"));
    QCOMPARE(seen.size(), std::size_t(3));
    // The count must rise between steps. A run that held the window's thread throughout would show
    // the same number three times, such as 4 4 4.
    QVERIFY2(seen[0] < seen[1] && seen[1] < seen[2], qPrintable(QStringLiteral("%1 %2 %3").arg(seen[0]).arg(seen[1]).arg(seen[2])));
}

void StationWindowTest::nothingIsSentWhenThePlanOrTheRecordRefuses_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<bool>("recordRefuses");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command") << "beep\nfrobnicate 3\n" << false << "Linha 2: comando desconhecido: frobnicate";
    QTest::newRow("record unavailable") << QString::fromUtf8(kPlan) << true << U("Nada foi enviado à unidade.");
}

void StationWindowTest::nothingIsSentWhenThePlanOrTheRecordRefuses()
{
    QFETCH(QString, plan);
    QFETCH(bool, recordRefuses);
    QFETCH(QString, message);
    writePlan(plan.toUtf8().constData());
    const auto station = newStation();
    // Set after newStation(), which creates the record, and before the scan, which asks it to
    // begin a run.
    record_->refuseBegin = recordRefuses;
    scan(*station, "UN-0006");
    QTRY_COMPARE(f_.messages.size(), 1);
    QVERIFY2(f_.messages[0].contains(message), qPrintable(f_.messages[0]));
    QVERIFY(script_.ran.empty());
    // In the unknown-command row the record would have accepted a run, so an empty list shows that
    // the plan is refused before Begin() is reached.
    QVERIFY(record_->runs.empty());
    QVERIFY(!vr52lq::PortOpen && !station->Running());
    QCOMPARE(station->btIniciar->text(), U("Iniciar"));
    QVERIFY(station->btIniciar->isEnabled());
    QCOMPARE(station->edUnidade->text(), U("UN-0006")); // kept for another try
}

void StationWindowTest::operatorAndPlanAreRemembered()
{
    const QString plan = dir_.filePath(QStringLiteral("plano.txt"));
    {
        // The inner block destroys the first station before the second is built, so the values
        // can't come from a window that is still open.
        const auto station = newStation();
        station->edOperador->setText(U("Maria"));
        QTest::keyClick(station->edOperador, Qt::Key_Return);
    }
    // An empty name is a cancelled dialog; the path found below can then only be the remembered
    // one.
    ui_hooks::openFileName = [] { return QString(); };
    // No runner or check is given because this station never starts a run.
    const auto again = std::make_unique<StationWindow>(nullptr, f_.form->Window(),
                                                      StationParts{.makeRunner = {}, .check = {},
                                                                   .record = std::make_unique<MemoryRecord>()});
    QCOMPARE(again->edOperador->text(), U("Maria"));
    QCOMPARE(QString::fromStdString(again->PlanPath()), plan);
    QVERIFY(again->lbPlano->text().contains(QStringLiteral("plano.txt")));
}

void StationWindowTest::reportShowsTheBatchAndExportsItAsWindows1252Csv()
{
    const auto station = newStation();
    scan(*station, "UN-0007");
    QTRY_COMPARE(station->lbVeredito->text(), U("APROVADO"));
    station->btRelatorio->click();
    auto* dialog = station->findChild<StationReportDialog*>(QStringLiteral("fmRELAT"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->edPLANO->text(), U("Teste final"));
    QCOMPARE(record_->asked.back().planName, std::string("Teste final"));
    QCOMPARE(record_->asked.back().since, ui_hooks::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    // This call adds its own filter to asked, so the checks on asked.back() have to come before
    // it. The record ignores filters, so the counts equal those the dialog was given.
    const record::BatchReport report = record_->Report({});
    QCOMPARE(dialog->mmRELAT->toPlainText().split(QLatin1Char('\n')).first(),
             QString::fromStdString(record::BatchReportLines(report).front()));

    // Given without an extension: the dialog is expected to add ".csv".
    const QString path = dir_.filePath(QStringLiteral("relatorio"));
    ui_hooks::saveCsvFileName = [&path] { return path; };
    dialog->btCSV->click();
    QFile written(path + QStringLiteral(".csv"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    std::string expected;
    for (const auto& row : record::BatchReportCsvRows(report)) {
        std::vector<std::string> fields;
        for (const std::string& field : row)
            fields.push_back(vr52lq::Utf8ToWin1252OrQuestionMarks(field));
        expected += vr52lq::CsvLine(fields) + "\r\n";
    }
    QCOMPARE(written.readAll().toStdString(), expected);
    QVERIFY(f_.errors.isEmpty());
}

// The real window: "Configurações" opens the station, the six tabs as they were.
void StationWindowTest::btEstacaoOpensTheStationWindow()
{
    TForm1& form = *f_.form;
    QCOMPARE(form.PageControl1->count(), 6);
    // isVisibleTo() asks whether the button would show if its tab did, so the tab need not be the
    // current one.
    QVERIFY(form.btEstacao->isVisibleTo(form.TabSheet3));
    QVERIFY(form.Estacao1 && !form.Estacao1->isVisible());
    form.btEstacao->click();
    QVERIFY(form.Estacao1->isVisible() && form.Estacao1->isWindow());
    QCOMPARE(form.Estacao1->windowTitle(), U("Estação de produção"));
}
// The form hands the station's start to the window's services: while a tab's
// loop holds the port, a scanned code is refused and said so.
void StationWindowTest::anotherLoopOnThePortHoldsTheStationBack()
{
    // Uses the form's own station instead of newStation(), because the link between the tabs'
    // loops and the station's start is what is tested.
    TForm1& form = *f_.form;
    auto* start = form.Estacao1->findChild<QPushButton*>(QStringLiteral("btIniciar"));
    auto* unit = form.Estacao1->findChild<QLineEdit*>(QStringLiteral("edUnidade"));
    QVERIFY(start->isEnabled());
    form.Button34->click(); // "Start Slave"
    QVERIFY(form.Window().LoopHoldsPort());
    QVERIFY(!start->isEnabled());
    QTest::keyClicks(unit, QStringLiteral("UN-0200"));
    // Enter in the unit's field is a second way to start, and it still works with the button
    // disabled. The refusal therefore has to come with a message and not from the disabled button
    // alone.
    QTest::keyClick(unit, Qt::Key_Return);
    QCOMPARE(f_.messages.size(), 1);
    QVERIFY2(f_.messages[0].contains(U("A porta está em uso")), qPrintable(f_.messages[0]));
    form.Button34->click();
    // The second click only asks the loop to end; the port is given back while events are handled,
    // hence the wait.
    QTRY_VERIFY(!form.Window().LoopHoldsPort());
    QVERIFY(start->isEnabled());
}

// The tool's own steps on the simulated reader, the port opened by the
// station's loop: a good plan approves, an expectation the reader does not
// meet fails naming its line.
void StationWindowTest::toolCommandsRunOnTheSimulatedReader_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("approved") << "nome: Bipes\nbeep\nbeep\n" << "APROVADO";
    // The failing step is the second one, so both plans leave two rows in the table and the same
    // row count holds for either verdict.
    QTest::newRow("failed") << "beep\nbeep => texto que nunca vem\n" << "REPROVADO";
}

void StationWindowTest::toolCommandsRunOnTheSimulatedReader()
{
    QFETCH(QString, plan);
    QFETCH(QString, verdict);
    writePlan(plan.toUtf8().constData());
    auto memory = std::make_unique<MemoryRecord>();
    // Taken before the record is moved into the station, and valid as long as the station below
    // lives.
    MemoryRecord& kept = *memory;
    // Built here and not by newStation(), which would put in the scripted runner and the check
    // that knows only "frobnicate".
    StationWindow station(nullptr, f_.form->Window(),
                          {.makeRunner = [] { return vr52lq::cli::MakeToolStepRunner(); },
                           .check = vr52lq::cli::ToolStepCheck(),
                           .record = std::move(memory)});
    station.show();
    station.btPlano->click();
    station.edOperador->setText(U("João"));
    scan(station, "UN-0100");
    // These steps make real exchanges over the simulated port, so the wait is longer than the
    // default.
    QTRY_COMPARE_WITH_TIMEOUT(station.lbVeredito->text(), verdict, 20000);
    QCOMPARE(station.sgPassos->rowCount(), 2);
    if (verdict == U("REPROVADO"))
        QVERIFY2(station.lbMotivo->text().contains(U("linha 2: beep")), qPrintable(station.lbMotivo->text()));
    QCOMPARE(kept.runs.size(), std::size_t(1));
    QVERIFY(!vr52lq::PortOpen);
    QVERIFY(f_.messages.isEmpty());
}
#else
// A build without the production record offers no station.
class StationWindowTest : public QObject {
    Q_OBJECT

private slots:
    // This class has no init() or cleanup(), so the test sets up its own fixture and takes it
    // down.
    void btEstacaoIsDisabled()
    {
        FormFixture f;
        f.setUp();
        QVERIFY(!f.form->btEstacao->isEnabled() && f.form->Estacao1 == nullptr);
        f.tearDown();
    }
};
#endif

// Serves whichever of the two classes was compiled; they share one name so that this line and the
// moc include fit both builds.
QTEST_MAIN(StationWindowTest)
#include "station_window_test.moc"
