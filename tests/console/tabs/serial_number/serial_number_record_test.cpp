// The production record around the "Número de Série" tab: what "Gravar"
// keeps, the question before a repeat, "Próximo livre" and the list.
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <memory>
#include <vector>

#include "form_fixture.h"

#if VR52LQ_HAVE_RECORD
#include "postgres_server.h"
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "silent_server.h"

namespace record = vr52lq::record;

namespace {
// The accents are deliberate: the name goes out through an environment variable and must come back
// intact in the stored entry, the question text, the list and the CSV export.
const char* const kStation = "Estação São João";

// The four ways the simulated tag can end a write. They lead to three record states:
// WritesAndReadsBack to Written, ReadBackDiffers and AnswersErro to Failed, NoReply to Unknown.
enum class TagBehaviour { WritesAndReadsBack, ReadBackDiffers, AnswersErro, NoReply };

// Builds a fresh tag state on each call, so nothing set by an earlier call stays behind. A test
// can switch from one behaviour to another between two clicks without resetting the simulator.
void SetUpTag(vr52sim::SimulatedReader& sim, TagBehaviour behaviour)
{
    vr52sim::ActiveTagState tag;
    // The id differs by one from what the write sends: 0x07FEE1 is 524001, while 0x07FEE0 is
    // 524000. The write itself succeeds, so it is the comparison after reading back that has to
    // catch it.
    if (behaviour == TagBehaviour::ReadBackDiffers)
        tag.storeOtherId = std::array<uint8_t, 4>{0x00, 0x07, 0xFE, 0xE0};
    tag.answerErro = behaviour == TagBehaviour::AnswersErro;
    sim.setActiveTag(tag);
    // Fault::None is set explicitly because the fault belongs to the simulator and not to the tag
    // state. Without it a Silence from an earlier call would outlast the new tag.
    sim.SetFault(behaviour == TagBehaviour::NoReply ? vr52sim::Fault::Silence : vr52sim::Fault::None);
}

// The record hands out its texts as UTF-8 std::string; QCOMPARE needs both sides to be the same
// type, and a QString is also printed readably when a check fails.
QString Q(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}
} // namespace
// QFETCH and addColumn carry these types through QVariant, which needs the metatype declared. The
// macro specialises a Qt template, so it has to stand outside any namespace, after the unnamed one
// is closed.
Q_DECLARE_METATYPE(TagBehaviour)
Q_DECLARE_METATYPE(vr52lq::record::RecordState)
#endif

class SerialNumberRecordTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

#if VR52LQ_HAVE_RECORD
    // Qt Test finds this function by its _data suffix and runs gravarKeepsEachOutcome once for
    // each row, with init() and cleanup() around every row.
    void gravarKeepsEachOutcome_data();
    void gravarKeepsEachOutcome();
    void aRepeatIsAskedAndRefused();
    void aRepeatAllowedIsRecordedAsOne();
    void aRecordThatCannotBeOpenedSendsNothing();
    void aLostRecordIsStartedAgainOnlyWhenAsked();
    void aRecordServerThatNeverAnswersKeepsTheWindowAlive();
    void aPortThatDoesNotOpenFreesTheNumber();
    void aNumberAnotherStationIsWritingIsRefused();
    void aLockHeldElsewhereIsGivenUpWithTheWindowAlive();
    void liberarReservaGivesTheNumberBackWithTheReason();
    void aReservationReleasedWhileTheTagIsWrittenIsAConflict();
    void theCsvDialogAddsItsSuffixBeforeAskingToReplace();
    void proximoLivreTakesTheNextFreeNumberOfTheWeek();
    void registroListsFiltersAndExportsWithAccents();
    void conferirNoTagSettlesALostOutcomeByReadingItBack();
    void conferirNoTagOnARowOfTheList();
#else
    void buildWithoutTheRecord() { QSKIP("this build keeps no production record"); }
#endif

private:
#if VR52LQ_HAVE_RECORD
    // Opens the record anew on each call, from the environment as it stands at that moment, so the
    // tests see what was stored and not what the form remembers. Entries come oldest first:
    // kept[0] is the first "Gravar" and back() the latest, the reverse of the order in the list
    // dialog.
    std::vector<record::RecordEntry> records() const
    {
        record::ProductionRecord productionRecord(record::RecordSettingsFromEnvironment());
        return productionRecord.Latest({});
    }
    // Looks the dialog up by object name, so it gives null when the form has no such child.
    // Callers check it before use.
    QDialog* listDialog() const { return fx_.form->findChild<QDialog*>(QStringLiteral("fmREG")); }
    // Types the number and clicks as a person would. click() runs the handler before it returns,
    // so the tests can check the outcome on the next line; the week comes from Edit11, which
    // init() fills.
    void gravar(const QString& number)
    {
        fx_.form->Edit12->setText(number);
        fx_.form->Button31->click();
    }
    // Another station of the line, in this process.
    static record::RecordSettings otherStation()
    {
        record::RecordSettings settings = record::RecordSettingsFromEnvironment();
        // Only the station name differs. The storage settings still come from the environment, so
        // both stations work on the same record and can meet over a number.
        settings.station = "linha2";
        return settings;
    }
#endif

    FormFixture fx_;
    // Held by pointer so that init() can make a new folder for each test and cleanup() can delete
    // it with its contents by resetting.
    std::unique_ptr<QTemporaryDir> folder_;
    // The texts passed to the askQuestion hook, in order. The count covers the whole test, so a
    // second question makes it 2.
    QStringList questions_;
    // What the hook replies: false stands for "Não". A test that wants "Sim" sets it before the
    // click.
    bool answer_ = false;
};

// Runs before each test function and each data row. The order matters: the environment is set
// before the fixture is set up, so that anything read from it while the form is built already
// belongs to this test.
void SerialNumberRecordTest::init()
{
    // Each test its own record, never the technician's own data folder.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // A server URL takes precedence over the file path. The tests that set one do not remove it in
    // cleanup(), so it is cleared here for the next test.
    qunsetenv("VR52LQ_RECORD_URL");
    qputenv("VR52LQ_RECORD_PATH", folder_->filePath(QStringLiteral("registro.sqlite")).toLocal8Bit());
    qputenv("VR52LQ_STATION_FILE", folder_->filePath(QStringLiteral("estacao.ini")).toLocal8Bit());
#if VR52LQ_HAVE_RECORD
    qputenv("VR52LQ_STATION", kStation);
#endif
    fx_.setUp(false);
    // Fixes the year that goes into the serial. With week 05, year 2024 and number 001 the serial
    // is 524001: 5, then 24, then 001. On the real date the expected numbers would change every
    // year.
    ui_hooks::currentDate = [] { return QDate(2024, 3, 1); };
    questions_.clear();
    answer_ = false;
    // Stands in for the modal question, which would block the test. The lambda reads answer_ when
    // it is called, so a test may change the reply between two clicks.
    ui_hooks::askQuestion = [this](const QString& text) {
        questions_ << text;
        return answer_;
    };
    fx_.form->Edit11->setText(QStringLiteral("05"));
}

// Qt Test calls this after a failed check too. The fixture goes down before the folder is deleted,
// so the form is not left working on a record whose file has gone.
void SerialNumberRecordTest::cleanup()
{
    fx_.tearDown();
    qunsetenv("VR52LQ_STATION");
    folder_.reset();
}

#if VR52LQ_HAVE_RECORD
void SerialNumberRecordTest::gravarKeepsEachOutcome_data()
{
    QTest::addColumn<TagBehaviour>("behaviour");
    QTest::addColumn<record::RecordState>("state");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("outcome");
    // Here the id sent and the id read back are the same, and 00.07.FE.E1 is serial 524001 in
    // hexadecimal.
    QTest::newRow("written and read back") << TagBehaviour::WritesAndReadsBack << record::RecordState::Written
                                           << QStringLiteral("00.07.FE.E1") << QStringLiteral("00.07.FE.E1")
                                           << QStringLiteral("Tag gravado!! TAG lido!!");
    // Both ids are kept although they disagree: the entry shows what was sent and what the tag
    // returned, E1 against E0.
    QTest::newRow("read-back differs") << TagBehaviour::ReadBackDiffers << record::RecordState::Failed
                                       << QStringLiteral("00.07.FE.E1") << QStringLiteral("00.07.FE.E0") << U("Tag gravado!! Gravação inválida!!");
    // The tag refused, so there is no id to keep and both columns stay empty. The number counts as
    // not used.
    QTest::newRow("ERRO") << TagBehaviour::AnswersErro << record::RecordState::Failed << QString() << QString()
                          << U("Erro na comunicação com o tag!!");
    // The request may have reached the tag: the number stays taken.
    QTest::newRow("no reply") << TagBehaviour::NoReply << record::RecordState::Unknown << QString() << QString()
                              << U("Erro de comunicação!!");
}

// For each row, writes once and checks the stored entry field by field, then writes the same
// number again to see whether the record treats it as taken.
void SerialNumberRecordTest::gravarKeepsEachOutcome()
{
    QFETCH(TagBehaviour, behaviour);
    QFETCH(record::RecordState, state);
    QFETCH(QString, written);
    QFETCH(QString, readBack);
    QFETCH(QString, outcome);
    SetUpTag(*fx_.sim, behaviour);
    gravar(QStringLiteral("001"));

    const auto kept = records();
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0].state, state);
    QCOMPARE(Q(kept[0].written), written);
    QCOMPARE(Q(kept[0].readBack), readBack);
    QCOMPARE(Q(kept[0].outcome), outcome);
    QCOMPARE(kept[0].serial, 524001);
    // Week, year and number are joined into one string so that a single comparison covers the
    // three and a failure shows them together.
    QCOMPARE(Q(kept[0].week + " " + std::to_string(kept[0].year) + " " + kept[0].number), QStringLiteral("05 2024 001"));
    QCOMPARE(Q(kept[0].station), U(kStation));
    QVERIFY(!kept[0].repeat);
    // Only the unknown outcome brings a message box, because there the person has to act: the tag
    // may or may not hold the number. The other outcomes must leave the messages empty.
    const bool unknown = state == record::RecordState::Unknown;
    QCOMPARE(fx_.messages.size(), unknown ? 1 : 0);
    if (unknown)
        QVERIFY2(fx_.messages[0].contains(U("524001 pode ter sido gravado")), qPrintable(fx_.messages[0]));

    // A number the tag does not hold is free for the next tag: no question.
    SetUpTag(*fx_.sim, TagBehaviour::WritesAndReadsBack);
    gravar(QStringLiteral("001"));
    // The comparison binds tighter than || and ||  tighter than ?:, so this reads as (Written or
    // unknown) ? 1 : 0. The two Failed rows expect no question, the other two expect one, and the
    // first "Gravar" asked nothing in any row.
    QCOMPARE(questions_.size(), state == record::RecordState::Written || unknown ? 1 : 0);
}

// With answer_ left false the second "Gravar" must have no effect at all. The log and the request
// count are taken before it and compared after it.
void SerialNumberRecordTest::aRepeatIsAskedAndRefused()
{
    gravar(QStringLiteral("001"));
    const auto first = records();
    const QString log = fx_.form->Memo5->toPlainText();
    const std::size_t sent = fx_.sim->Requests().size();

    gravar(QStringLiteral("001"));
    // The whole text is compared, with the time taken from the first entry, so the question has to
    // name when and where the number was first written.
    QCOMPARE(questions_, QStringList{U("Número de série 524001 já gravado em ") + Q(first[0].localTime) + " (" +
                                     U(kStation) + U("). Gravar mesmo assim?")});
    QCOMPARE(fx_.sim->Requests().size(), sent);
    QCOMPARE(fx_.form->Memo5->toPlainText(), log);
    QCOMPARE(records().size(), std::size_t{1});
    QVERIFY(fx_.messages.isEmpty());
}

void SerialNumberRecordTest::aRepeatAllowedIsRecordedAsOne()
{
    gravar(QStringLiteral("001"));
    const std::size_t sent = fx_.sim->Requests().size();
    answer_ = true;
    gravar(QStringLiteral("001"));
    QCOMPARE(questions_.size(), 1);
    // The tag behaves the same both times, so an allowed repeat takes exactly as many requests as
    // the first write.
    QCOMPARE(fx_.sim->Requests().size(), 2 * sent);
    const auto kept = records();
    QCOMPARE(kept.size(), std::size_t{2});
    QVERIFY(!kept[0].repeat);
    // The mark goes on the later entry only; the first one stays as it was recorded.
    QVERIFY(kept[1].repeat);
    QCOMPARE(kept[1].state, record::RecordState::Written);
}

void SerialNumberRecordTest::aRecordThatCannotBeOpenedSendsNothing()
{
    // A file stands where the record's folder should be.
    QFile blocker(folder_->filePath(QStringLiteral("ocupado")));
    // A path component that is a regular file cannot be entered or created as a folder, so opening
    // the record fails on any platform and without touching permissions.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("VR52LQ_RECORD_PATH", folder_->filePath(QStringLiteral("ocupado/registro.sqlite")).toLocal8Bit());

    gravar(QStringLiteral("001"));
    QCOMPARE(fx_.messages.size(), 1);
    QVERIFY2(fx_.messages[0].contains(QStringLiteral("ocupado/registro.sqlite")), qPrintable(fx_.messages[0]));
    QVERIFY2(fx_.messages[0].endsWith(QStringLiteral("Nada foi enviado ao tag.")), qPrintable(fx_.messages[0]));
    QVERIFY(fx_.sim->ReceivedBytes().empty());
    QVERIFY(fx_.form->Memo5->toPlainText().isEmpty());
}

// The record moved away after the first "Gravar": nothing is sent, and the
// question says what a new record means; "Não" leaves everything as it was,
// "Sim" starts the record and the same "Gravar" goes on.
void SerialNumberRecordTest::aLostRecordIsStartedAgainOnlyWhenAsked()
{
    // The first write is what ties this station to the record. Without it a missing file would be
    // just a first start, not a loss.
    gravar(QStringLiteral("001"));
    QCOMPARE(records().size(), std::size_t{1});
    const QString file = folder_->filePath(QStringLiteral("registro.sqlite"));
    // Renamed rather than deleted, so the file is missing at its path as it would be if someone
    // had moved it. The question can still give the count of one number although the file is gone.
    QVERIFY(QFile::rename(file, folder_->filePath(QStringLiteral("movido.sqlite"))));
    const std::size_t sent = fx_.sim->Requests().size();

    gravar(QStringLiteral("002"));
    QCOMPARE(questions_.size(), 1);
    QVERIFY2(questions_[0].contains(U("registro.sqlite: o arquivo não existe. Esta estação numera pelo registro ")),
             qPrintable(questions_[0]));
    QVERIFY2(questions_[0].contains(U("com 1 número. Nada foi enviado ao leitor")), qPrintable(questions_[0]));
    QVERIFY2(questions_[0].contains(U("podem ser dados de novo.")), qPrintable(questions_[0]));
    QVERIFY2(!questions_[0].contains(QStringLiteral("record-init")), qPrintable(questions_[0]));
    QCOMPARE(fx_.sim->Requests().size(), sent);
    // SQLite can create an empty database just by opening a path. The file must still be absent
    // after "Não", or the next "Gravar" would find a record and number from it without asking.
    QVERIFY(!QFile::exists(file));
    QVERIFY(fx_.messages.isEmpty());

    answer_ = true;
    gravar(QStringLiteral("002"));
    QCOMPARE(questions_.size(), 2);
    QVERIFY(fx_.sim->Requests().size() > sent);
    const auto kept = records();
    // The new record starts empty and holds 524002 alone. The entry for 524001 stays in the moved
    // file and is not brought over.
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0].serial, 524002);
    QCOMPARE(kept[0].state, record::RecordState::Written);
}

// The station waits for the server's connection timeout with the window
// going on, and nothing else can use the port or the record meanwhile.
void SerialNumberRecordTest::aRecordServerThatNeverAnswersKeepsTheWindowAlive()
{
    using Clock = std::chrono::steady_clock;
    const SilentServer silent;
    // connect_timeout is the client library's own limit, in seconds. It bounds the wait and gives
    // the timings below something to be measured against.
    qputenv("VR52LQ_RECORD_URL", QByteArray::fromStdString(silent.PostgresUrl("connect_timeout=2")));
    auto last = Clock::now();
    long longestGapMs = 0;
    QTimer beat;
    beat.setInterval(10);
    // The timer fires only while events are processed, so the distance between two ticks shows how
    // long the window stood still. The longest distance is kept, since an average would hide a
    // single freeze.
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGapMs = std::max<long>(longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
    });
    bool gravarDisabled = false;
    // 500 ms falls inside the 2 s wait, so this runs while "Gravar" is still busy. If the window
    // were frozen it would run too late and gravarDisabled would stay false.
    QTimer::singleShot(500, [&] {
        gravarDisabled = !fx_.form->Button31->isEnabled();
        fx_.form->btPROX->click(); // refused: the record is being opened
    });
    const auto start = Clock::now();
    last = start;
    beat.start();
    gravar(QStringLiteral("001"));
    beat.stop();
    // A window that never ran its events meanwhile has one pause, up to now.
    longestGapMs = std::max<long>(longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last).count());

    QCOMPARE(fx_.messages.size(), 1);
    // Whether the build has a PostgreSQL client is learnt from the message, so the skip can come
    // only after the click.
    if (fx_.messages[0].contains(QStringLiteral("sem PostgreSQL")))
        QSKIP("this build has no PostgreSQL client");
    QVERIFY2(fx_.messages[0].contains(U("não foi possível conectar")), qPrintable(fx_.messages[0]));
    QVERIFY2(fx_.messages[0].endsWith(QStringLiteral("Nada foi enviado ao tag.")), qPrintable(fx_.messages[0]));
    // Proves that the wait took place; an immediate refusal would also give a short longest pause.
    // 1500 ms leaves a margin below the 2 s limit.
    QVERIFY(Clock::now() - start >= std::chrono::milliseconds(1500));
    qInfo("longest pause of the window's events while the record server was waited for: %ld ms", longestGapMs);
    QVERIFY(longestGapMs < 250); // frozen, it would hold for the whole 2 s
    QVERIFY(gravarDisabled);
    QVERIFY(fx_.form->Button31->isEnabled());
    // The click on btPROX in the middle of the wait must have changed nothing: the number typed is
    // still there, and the single message above belongs to "Gravar".
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("001"));
    QVERIFY(fx_.sim->ReceivedBytes().empty());
}

void SerialNumberRecordTest::aPortThatDoesNotOpenFreesTheNumber()
{
    FormFixture::unplugCom1();
    gravar(QStringLiteral("001"));
    QCOMPARE(fx_.messages, QStringList{U("Erro ao abrir a porta serial!!")});
    // The entry exists although the port never opened, so the number is reserved before the port
    // is tried. It must then be closed as Failed, or it would stay held by a write that never
    // began.
    const auto kept = records();
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0].state, record::RecordState::Failed);
    QCOMPARE(Q(kept[0].outcome), U("Erro ao abrir a porta serial!!"));

    // Points port 1 at the simulator again, so the same number can be written without a question.
    vr52lq::SetPortDevice(1, fx_.sim->DevicePath());
    gravar(QStringLiteral("001"));
    QVERIFY(questions_.isEmpty());
    QCOMPARE(records().back().state, record::RecordState::Written);
}

void SerialNumberRecordTest::aNumberAnotherStationIsWritingIsRefused()
{
    // Stays open through the whole test, as a second station would, and holds its reservation
    // while the form tries for the same number.
    record::ProductionRecord other(otherStation());
    QCOMPARE(other.Reserve({"05", 2024, "001", 524001}, false).kind, record::Reservation::Kind::Reserved);

    gravar(QStringLiteral("001"));
    // A box and not a question: a number written earlier may be repeated if the person agrees, but
    // one being held by another station is refused outright.
    QCOMPARE(fx_.messages.size(), 1);
    QVERIFY2(fx_.messages[0].startsWith(U("Número de série 524001 reservado por linha2")), qPrintable(fx_.messages[0]));
    QVERIFY(fx_.sim->ReceivedBytes().empty());
}

void SerialNumberRecordTest::proximoLivreTakesTheNextFreeNumberOfTheWeek()
{
    gravar(QStringLiteral("001"));
    gravar(QStringLiteral("002"));
    SetUpTag(*fx_.sim, TagBehaviour::AnswersErro);
    gravar(QStringLiteral("003")); // failed: 003 stays free

    fx_.form->Edit12->setText(QStringLiteral("001"));
    fx_.form->btPROX->click();
    // 001 and 002 are written and 003 failed, so 003 is the first free number. The 001 typed
    // before the click does not hold the search back.
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("003"));

    // Numbers are counted per week: week 06 has no entries, so the search begins again at 001.
    fx_.form->Edit11->setText(QStringLiteral("06"));
    fx_.form->btPROX->click();
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("001"));

    // "+1" steps the number as typed, whatever the record holds.
    fx_.form->Edit12->setText(QStringLiteral("001"));
    fx_.form->Button36->click();
    QCOMPARE(fx_.form->Edit12->text(), QStringLiteral("002"));
    QVERIFY(fx_.messages.isEmpty() && fx_.errors.isEmpty());
}

void SerialNumberRecordTest::registroListsFiltersAndExportsWithAccents()
{
    gravar(QStringLiteral("001"));
    gravar(QStringLiteral("002"));
    fx_.form->btREG->click();
    QDialog* dialog = listDialog();
    QVERIFY(dialog && dialog->isVisible());
    auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("sgREG"));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), U("Estação"));
    QCOMPARE(grid->item(0, 6)->text(), QStringLiteral("524002")); // newest first
    QCOMPARE(grid->item(1, 2)->text(), U(kStation));

    // The filter applies when btFILTRA is clicked, not while typing. The serial stays in its field
    // for the date checks below, and the two conditions work together.
    dialog->findChild<QLineEdit*>(QStringLiteral("edSERIE"))->setText(QStringLiteral("524001"));
    auto* filtra = dialog->findChild<QPushButton*>(QStringLiteral("btFILTRA"));
    filtra->click();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 6)->text(), QStringLiteral("524001"));

    auto* since = dialog->findChild<QDateEdit*>(QStringLiteral("deDESDE"));
    dialog->findChild<QCheckBox*>(QStringLiteral("cbDESDE"))->setChecked(true);
    // Entries are stamped with the real clock, not with the date fixed in init(). From tomorrow on
    // there is therefore no row; from today on there is one, since the serial filter still holds
    // 524002 back.
    since->setDate(QDate::currentDate().addDays(1));
    filtra->click();
    QCOMPARE(grid->rowCount(), 0);
    since->setDate(QDate::currentDate());
    filtra->click();
    QCOMPARE(grid->rowCount(), 1);

    // The export takes what the filter lets through, into the file chosen.
    const QString chosen = folder_->filePath(QStringLiteral("exportação.csv"));
    // Replaces the file dialog, which would otherwise wait for a person. The path is captured by
    // value because the hook can outlive this test.
    ui_hooks::saveCsvFileName = [chosen] { return chosen; };
    dialog->findChild<QPushButton*>(QStringLiteral("btCSV"))->click();
    QFile csv(chosen);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QCOMPARE(lines.size(), 3); // header, one record, the end of the last line
    // The export is in a single-byte encoding: E7 is "ç" and E3 is "ã". In UTF-8 each would take
    // two bytes and this comparison would fail.
    QVERIFY2(lines[0].startsWith("Data e hora;Data e hora (UTC);Esta\xE7\xE3o;"), lines[0].constData());
    QVERIFY2(lines[1].contains(";Esta\xE7\xE3o S\xE3o Jo\xE3o;05;2024;001;524001;"), lines[1].constData());
    // The file was split at the line feed, so a carriage return left at the end shows that lines
    // end in CR LF.
    QVERIFY(lines[1].endsWith("\r"));
    QVERIFY2(dialog->findChild<QLabel*>(QStringLiteral("lbTOTAL"))->text().contains(chosen),
             qPrintable(dialog->findChild<QLabel*>(QStringLiteral("lbTOTAL"))->text()));
    QVERIFY(fx_.messages.isEmpty() && fx_.errors.isEmpty());
}

// A station holding the record's table in an open transaction: "Gravar"
// waits for it aside, the window answering, and gives up at the record's
// lock limit (here 2 s, from the connection string) with a box that says
// why. Nothing reaches the tag.
void SerialNumberRecordTest::aLockHeldElsewhereIsGivenUpWithTheWindowAlive()
{
    using Clock = std::chrono::steady_clock;
    const PostgresServer server;
    // A machine without the server programs skips the test, but a server that is installed and
    // does not start fails it, so a broken setup is not passed over.
    if (!server.installed())
        QSKIP("no PostgreSQL server programs on this machine");
    QVERIFY2(server.unavailable().empty(), server.unavailable().c_str());
    // The limit is handed to the session through the connection options, so it holds for the
    // connections the form makes. The holder below connects with the plain URL.
    qputenv("VR52LQ_RECORD_URL", QByteArray::fromStdString(server.Url() + " options='-c lock_timeout=2s'"));
    try {
        // Opening the record once creates its tables, so that LOCK TABLE has something to lock.
        // The object ends with the try block, before the lock is taken.
        record::ProductionRecord tables(record::RecordSettingsFromEnvironment());
    } catch (const record::RecordError& e) {
        QSKIP(e.what()); // a build without the PostgreSQL client
    }
    const auto holder = record::OpenPostgresDatabase({server.Url()});
    holder->Begin();
    // In PostgreSQL this mode still lets plain reads through but blocks writers, which is what a
    // station in the middle of a long transaction does to the others.
    holder->Query("LOCK TABLE production_record IN EXCLUSIVE MODE");

    auto last = Clock::now();
    long longestGapMs = 0;
    QTimer beat;
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGapMs = std::max<long>(longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
    });
    bool gravarDisabled = false;
    // Half way through the 2 s lock limit, so the button is looked at while "Gravar" is still
    // waiting.
    QTimer::singleShot(1000, [&] { gravarDisabled = !fx_.form->Button31->isEnabled(); });
    const auto start = Clock::now();
    last = start;
    beat.start();
    gravar(QStringLiteral("001"));
    beat.stop();
    longestGapMs = std::max<long>(longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last).count());
    const auto waited = Clock::now() - start;
    // The lock has to go before records() opens the same tables at the end of the test.
    holder->Rollback();

    QCOMPARE(fx_.messages.size(), 1);
    QVERIFY2(fx_.messages[0].contains(U("outra estação mantém o registro bloqueado há mais de 2s")),
             qPrintable(fx_.messages[0]));
    QVERIFY2(fx_.messages[0].endsWith(QStringLiteral("Nada foi enviado ao tag.")), qPrintable(fx_.messages[0]));
    QVERIFY(waited >= std::chrono::milliseconds(1500));
    // A generous upper bound: it separates giving up at the limit from waiting for as long as the
    // lock is held, without failing on a slow machine.
    QVERIFY(waited < std::chrono::seconds(12));
    qInfo("longest pause of the window's events while a lock was held elsewhere: %ld ms", longestGapMs);
    QVERIFY(longestGapMs < 250);
    QVERIFY(gravarDisabled);
    QVERIFY(fx_.form->Button31->isEnabled());
    QVERIFY(fx_.sim->ReceivedBytes().empty());
    // Giving up must leave no reservation behind; one would keep the number from the next attempt.
    QVERIFY(records().empty());
}

// A station stopped in the middle of a write holds its number; a person who
// checked the tag gives it back from the list, with the reason, and the
// list says who did it.
void SerialNumberRecordTest::liberarReservaGivesTheNumberBackWithTheReason()
{
    record::ProductionRecord other(otherStation());
    const record::Reservation held = other.Reserve({"05", 2024, "001", 524001}, false);
    // Moves the entry from reserved to being written and then leaves it there, as a station that
    // stopped half way would. The list shows it as "gravando".
    other.StartWrite(held.id);
    gravar(QStringLiteral("001"));
    QCOMPARE(fx_.messages.size(), 1); // busy
    // Gives the list a second row with a finished write, to check that the release button stays
    // disabled for it.
    gravar(QStringLiteral("002"));
    fx_.messages.clear();

    fx_.form->btREG->click();
    QDialog* dialog = listDialog();
    QVERIFY(dialog && dialog->isVisible());
    auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("sgREG"));
    auto* libera = dialog->findChild<QPushButton*>(QStringLiteral("btLIBERA"));
    QCOMPARE(libera->text(), QStringLiteral("Liberar reserva"));
    QCOMPARE(grid->rowCount(), 2);
    // With no row selected there is nothing to release.
    QVERIFY(!libera->isEnabled());
    grid->selectRow(0); // 524002, written: its tag holds it
    QVERIFY(!libera->isEnabled());
    grid->selectRow(1);
    QCOMPARE(grid->item(1, 10)->text(), QStringLiteral("gravando"));
    QVERIFY(libera->isEnabled());

    QStringList asked;
    // An empty optional means the person cancelled, which is different from an empty reason. The
    // hook captures it by reference, so filling it in later changes the next reply.
    std::optional<QString> answer; // cancelled first
    ui_hooks::askText = [&](const QString& text) {
        asked << text;
        return answer;
    };
    libera->click();
    QCOMPARE(grid->item(1, 10)->text(), QStringLiteral("gravando"));
    answer = U("tag conferido: sem número");
    grid->selectRow(1);
    libera->click();
    QCOMPARE(asked.size(), 2);
    // The question names the serial, its state and the station holding it, so the person can tell
    // whose reservation is about to go.
    QVERIFY2(asked[1].contains(QStringLiteral("524001 (gravando, linha2 desde")), qPrintable(asked[1]));
    QCOMPARE(grid->item(1, 10)->text(), QStringLiteral("reserva liberada"));
    const QString release = grid->item(1, 13)->text();
    // The release is signed by the station that did it, not by linha2, which held the number.
    QVERIFY2(release.contains(U("(Estação São João) em ")), qPrintable(release));
    QVERIFY2(release.endsWith(U("UTC: tag conferido: sem número")), qPrintable(release));
    QVERIFY(fx_.messages.isEmpty());

    // A released number counts as free: it is written without a question and gets an entry of its
    // own at the end.
    gravar(QStringLiteral("001"));
    QVERIFY(questions_.isEmpty());
    QCOMPARE(records().back().state, record::RecordState::Written);
}

// The reservation is released (by a person at another station, who then
// gives the number to another tag) while this station's tag is being
// written: both tags may hold the number, and a box says so, naming both.
void SerialNumberRecordTest::aReservationReleasedWhileTheTagIsWrittenIsAConflict()
{
    record::ProductionRecord other(otherStation());
    bool releasedMidWrite = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The first request at the simulator shows that this station has reserved the number and
        // begun to write. The flag lets the steps below run once, although the timer keeps firing.
        if (releasedMidWrite || fx_.sim->Requests().empty())
            return;
        releasedMidWrite = true;
        // A failed QCOMPARE in here returns from the lambda only. The test is still marked as
        // failed, but gravar() runs on to its end.
        QCOMPARE(other.ReleaseReservation({524001, std::nullopt, "parada"}).kind, record::ReleaseResult::Kind::Released);
        // Possible only because the release has just freed the number; before it, this station's
        // reservation would be in the way.
        const record::Reservation taken = other.Reserve({"05", 2024, "001", 524001}, false);
        QCOMPARE(taken.kind, record::Reservation::Kind::Reserved);
        other.StartWrite(taken.id);
        // linha2 finishes first, so its entry is already complete when this station comes to store
        // its own result and finds the conflict.
        other.Finish(taken.id, {vr52lq::SerialWriteOutcome::Verified, {"Tag gravado!!"}, 0, "ID", "ID"});
    });
    watch.start();
    gravar(QStringLiteral("001"));
    watch.stop();
    QVERIFY(releasedMidWrite);
    QCOMPARE(fx_.messages.size(), 1);
    QVERIFY2(fx_.messages[0].startsWith(U("Conflito no registro de produção: o número de série 524001 foi gravado "
                                          "neste tag (Estação São João)")),
             qPrintable(fx_.messages[0]));
    QVERIFY2(fx_.messages[0].contains(QStringLiteral("na estação linha2")), qPrintable(fx_.messages[0]));
    const auto kept = records();
    QCOMPARE(kept.size(), std::size_t{2});
    // kept[0] is this station's entry, being the older one. It is stored as Written in spite of
    // the release, because the tag does hold the number, and the conflict is marked beside that.
    QVERIFY(kept[0].conflict);
    QCOMPARE(kept[0].state, record::RecordState::Written);
}

// A name typed without ".csv" is asked about as the file that will be
// written: "planilha" when "planilha.csv" exists asks before replacing it.
void SerialNumberRecordTest::theCsvDialogAddsItsSuffixBeforeAskingToReplace()
{
    QFile existing(folder_->filePath(QStringLiteral("planilha.csv")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("antes\r\n");
    existing.close();
    QFileDialog dialog(fx_.form.get());
    // Qt's own dialog is needed: a native one would put the question in a system window, which
    // activeModalWidget() cannot find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ui_hooks::PrepareCsvSaveDialog(dialog);
    dialog.setDirectory(folder_->path());
    dialog.selectFile(QStringLiteral("planilha"));
    // The suffix must already be there when the selection is read, because the check for an
    // existing file works on this name.
    QCOMPARE(dialog.selectedFiles(), QStringList{folder_->filePath(QStringLiteral("planilha.csv"))});
    QString asked;
    QTimer answer;
    answer.setInterval(10);
    // accept() does not return while the question is open, but the question runs its own event
    // loop, so this timer still fires and can press the button.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        asked = box->text();
        // Falls back to reject() when the box has no "No" button, so the test ends with a failed
        // check instead of hanging.
        box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
    });
    answer.start();
    dialog.show();
    // accept() is protected in QFileDialog and public in QDialog, so the cast makes the call
    // legal. It is virtual, so the file dialog's own version still runs, with its question.
    static_cast<QDialog&>(dialog).accept(); // as the dialog's own "Save" does
    answer.stop();
    QVERIFY2(asked.contains(QStringLiteral("planilha.csv")), qPrintable(asked));
    // Answering "No" must leave the dialog unaccepted, so the caller gets no file name to write
    // to.
    QVERIFY(dialog.result() != QDialog::Accepted);
}
#endif

// A write whose reply was lost offers "Conferir no tag": with no tag
// answering nothing changes and the offer stays; the tag read back settles it.
void SerialNumberRecordTest::conferirNoTagSettlesALostOutcomeByReadingItBack()
{
    QCOMPARE(fx_.form->btCONF->text(), QStringLiteral("Conferir no tag"));
    // Before any write there is no lost outcome, so there is nothing to check on a tag.
    QVERIFY(!fx_.form->btCONF->isEnabled());
    SetUpTag(*fx_.sim, TagBehaviour::NoReply);
    gravar(QStringLiteral("001"));
    QCOMPARE(records().back().state, record::RecordState::Unknown);
    QVERIFY2(fx_.messages.value(0).contains(QStringLiteral("\"Conferir no tag\"")), qPrintable(fx_.messages.value(0)));
    QVERIFY(fx_.form->btCONF->isEnabled());

    SetUpTag(*fx_.sim, TagBehaviour::AnswersErro);
    // Cleared so that the text looked for below can come only from this click and not from the
    // earlier write.
    fx_.form->Memo5->clear();
    fx_.form->btCONF->click();
    QCOMPARE(records().back().state, record::RecordState::Unknown);
    QVERIFY2(fx_.form->Memo5->toPlainText().contains(U("Nada mudou no registro")),
             qPrintable(fx_.form->Memo5->toPlainText()));
    QVERIFY(fx_.form->btCONF->isEnabled());

    SetUpTag(*fx_.sim, TagBehaviour::WritesAndReadsBack);
    // Puts the number on the tag, as if the write had arrived and just its reply was lost.
    // SetUpTag alone would leave a tag with its default id, which would settle the outcome the
    // other way.
    fx_.sim->setActiveTag([] {
        vr52sim::ActiveTagState tag;
        tag.factoryId = {0x00, 0x07, 0xFE, 0xE1}; // 524001
        return tag;
    }());
    fx_.form->Memo5->clear();
    fx_.form->btCONF->click();
    const QString log = fx_.form->Memo5->toPlainText();
    QVERIFY2(log.startsWith(QStringLiteral("TAG lido!!\n00.07.FE.E1 - 524001\n")), qPrintable(log));
    QVERIFY2(log.contains(U("fica gravado no registro (conferido por ")), qPrintable(log));
    const auto kept = records().back();
    QCOMPARE(kept.state, record::RecordState::Written);
    QCOMPARE(Q(kept.readBack), QStringLiteral("00.07.FE.E1"));
    // The entry keeps who settled it and when, so a result confirmed later can be told from one
    // read back during the write itself.
    QVERIFY2(Q(kept.settledBy).contains(U(kStation)), qPrintable(Q(kept.settledBy)));
    QVERIFY(!kept.settledTime.empty());
    QVERIFY(!fx_.form->btCONF->isEnabled());
}

// An outcome lost earlier (another day, another run of the window) is
// settled from its row in the list; the tag holds another number, so the
// number is free again.
void SerialNumberRecordTest::conferirNoTagOnARowOfTheList()
{
    SetUpTag(*fx_.sim, TagBehaviour::NoReply);
    gravar(QStringLiteral("001"));
    SetUpTag(*fx_.sim, TagBehaviour::WritesAndReadsBack);
    gravar(QStringLiteral("002"));
    // The button on the form follows the last write alone. 524001 is still unknown, but after the
    // good write of 524002 it can be settled only from the list.
    QVERIFY(!fx_.form->btCONF->isEnabled()); // the last write is known
    fx_.messages.clear();

    fx_.form->btREG->click();
    QDialog* dialog = listDialog();
    QVERIFY(dialog && dialog->isVisible());
    auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("sgREG"));
    auto* confere = dialog->findChild<QPushButton*>(QStringLiteral("btCONFERE"));
    QCOMPARE(confere->text(), QStringLiteral("Conferir no tag"));
    grid->selectRow(0); // 524002, written
    QVERIFY(!confere->isEnabled());
    grid->selectRow(1);
    QCOMPARE(grid->item(1, 10)->text(), QStringLiteral("resultado desconhecido"));
    QVERIFY(confere->isEnabled());

    // The slave polling holds the port: the row's button leaves it alone.
    auto* polling = fx_.form->findChild<QPushButton*>(QStringLiteral("Button34"));
    // This button switches the polling on and, clicked again below, off.
    polling->click();
    QVERIFY(fx_.form->SlavePolling);
    confere->click();
    QCOMPARE(fx_.messages.size(), 1);
    QVERIFY2(fx_.messages[0].contains(U("A porta está em uso")), qPrintable(fx_.messages[0]));
    // The refused check must not stop the polling as a side effect, and the row must stay as it
    // was.
    QVERIFY(fx_.form->SlavePolling);
    QCOMPARE(grid->item(1, 10)->text(), QStringLiteral("resultado desconhecido"));
    polling->click();
    // The polling does not have to stop at the click, so the test processes events until its timer
    // is idle, for up to 10 s. A check made sooner could still find the port in use.
    QTRY_VERIFY_WITH_TIMEOUT(!fx_.form->Timer4->isActive(), 10000);
    fx_.messages.clear();

    vr52sim::ActiveTagState blank; // a tag the write never reached
    fx_.sim->setActiveTag(blank);
    confere->click();
    // Reading another id proves that 524001 is not on this tag, so unknown becomes failed. A tag
    // that does not answer proves nothing and leaves the state alone.
    QCOMPARE(grid->item(1, 10)->text(), QStringLiteral("falhou"));
    QVERIFY2(fx_.form->Memo5->toPlainText().contains(U("fica como falhou no registro e está livre de novo")),
             qPrintable(fx_.form->Memo5->toPlainText()));
    QVERIFY(fx_.messages.isEmpty());
    // Once settled as failed the number is free, so it is written again without the question an
    // unknown outcome would bring.
    gravar(QStringLiteral("001"));
    QVERIFY(questions_.isEmpty());
    QCOMPARE(records().back().state, record::RecordState::Written);
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(SerialNumberRecordTest)
#include "serial_number_record_test.moc"
