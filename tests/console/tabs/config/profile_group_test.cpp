/*
 * Runs the reader-profile group of the configuration tab end to end: saving a reader's settings
 * and tag list to a profile, applying it to another reader and comparing. Two simulated readers
 * stand behind COM 1 and COM 2. File names and questions are answered either by hooks that return
 * at once or, with the hooks reset, by a polling helper that works the real dialogs in a fixed
 * order. That helper is set up before the button is clicked, because the dialogs come up while the
 * action is under way.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "files/text_file.h"
#include "form_fixture.h"
#include "link/trace.h"
#include "tshape.h"

namespace {

// Answers the modal dialogs as they come up, one step each, in order: the
// real file dialogs, question boxes and the result dialog, as a technician
// would. A step is taken once a modal window it matches is in front.
class DialogAnswers {
public:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };

    // The lambda holds this object's address, so the object must stay where it is; the QTimer
    // member already rules out copying. The timer keeps firing while a dialog runs its own event
    // loop.
    explicit DialogAnswers(std::vector<Step> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(20);
    }

    // True as soon as the last step is picked, which is just before its act runs.
    bool allTaken() const { return next_ == steps_.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The step at next_ alone is looked at: a dialog that comes out of turn is left open, and
        // the later steps wait behind it. Taking a step moves next_ on at once, so the next tick
        // does not take it again.
        if (!modal || next_ == steps_.size() || !steps_[next_].matches(modal))
            return;
        // Acted on once this tick is over: an act that opens a dialog of its
        // own waits in it, and a timer never fires inside its own tick.
        QTimer::singleShot(0, modal, [act = steps_[next_++].act, modal] { act(modal); });
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

DialogAnswers::Step ChooseFile(const QString& path)
{
    return {[](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
            [path](QWidget* w) {
                // The whole path typed into the name field, then Enter.
                auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                // fileNameEdit is the object name Qt's own file dialog gives its name field; a
                // platform's native dialog would not have it.
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            }};
}

DialogAnswers::Step AnswerYes(QString* question = nullptr)
{
    return {[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
            [question](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // Read before the click, which closes the box. The string belongs to the caller
                // and has to outlive the step.
                if (question)
                    *question = box->text();
                box->button(QMessageBox::Yes)->click();
            }};
}

// The result dialog: what it says is kept, then `act` runs on it.
DialogAnswers::Step OnResult(QString* summary, QStringList* rows, std::function<void(QWidget*)> act)
{
    return {[](QWidget* w) { return w->objectName() == QStringLiteral("fmPERF"); },
            [summary, rows, act](QWidget* w) {
                *summary = w->findChild<QLabel*>(QStringLiteral("lbPRES"))->text();
                // Rows are kept as column 0, a bar and column 3, such as "Facility code | lido".
                // Both cells need an item, since item() gives null for an empty one.
                if (rows) {
                    const auto* table = w->findChild<QTableWidget*>(QStringLiteral("sgPERF"));
                    rows->clear();
                    for (int r = 0; r < table->rowCount(); ++r)
                        *rows << table->item(r, 0)->text() + QStringLiteral(" | ") + table->item(r, 3)->text();
                }
                act(w);
            }};
}

void Press(QWidget* dialog, const char* button)
{
    dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

} // namespace

class ProfileGroupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupStandsBelowThePortBoxWithoutMovingIt();
    void cloneThroughTheRealDialogsIsProvenByTheComparison();
    void refusedProfileSendsNothing();
    void cancelStopsBeforeTheNextListBlock();
    void portThatCannotOpenIsSaid();
    void aWriteWhoseCheckFailedIsToldWritten();
    void buttonsWaitWhileALoopHoldsThePort();

private:
    TForm1& form() { return *f_.form; }
    vr52sim::SimulatedReader& sim() { return *f_.sim; }
    template <class W>
    W* find(const char* name)
    {
        return form().findChild<W*>(QString::fromLatin1(name));
    }
    QString path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
    void presentList(int records);
    void wait(const DialogAnswers& answers);

    FormFixture f_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<vr52sim::SimulatedReader> second_;
};

// Makes the folder, the form with its reader and then the second reader on COM 2. The tab is
// brought to the front last, since controls on a hidden tab do not count as visible.
void ProfileGroupTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    f_.setUp();
    second_ = std::make_unique<vr52sim::SimulatedReader>();
    vr52lq::SetPortDevice(2, second_->DevicePath());
    form().PageControl1->setCurrentWidget(form().TabSheet3);
}

void ProfileGroupTest::cleanup()
{
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The form goes before the second reader, whose device path COM 2 still names.
    f_.tearDown();
    second_.reset();
    dir_.reset();
}

// The first reader's list: `records` records at 0xB000.
void ProfileGroupTest::presentList(int records)
{
    std::vector<uint8_t> memory;
    // A record is 16 bytes: 0x9B, the number in two bytes, high one first, and 13 for the text.
    // Record 300 is 9B 01 2C, then "Sala 300" and five spaces. The text must not exceed 13
    // characters, or the resize would cut it.
    for (int k = 0; k < records; ++k) {
        const std::string description = "Sala " + std::to_string(k);
        memory.insert(memory.end(), {0x9B, static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)});
        memory.insert(memory.end(), description.begin(), description.end());
        memory.resize(memory.size() + 13 - description.size(), ' ');
    }
    sim().setMemory(0xB000, memory);
    // Parameter 9 gives the list's address, the same 0xB000, and parameter 11 the number of
    // records, high byte first: 600 is 02 58.
    sim().setParameter(9, {0xB0, 0x00});
    sim().setParameter(11, {static_cast<uint8_t>(records >> 8), static_cast<uint8_t>(records)});
}

void ProfileGroupTest::wait(const DialogAnswers& answers)
{
    QTRY_VERIFY_WITH_TIMEOUT(answers.allTaken(), 5000);
}

void ProfileGroupTest::groupStandsBelowThePortBoxWithoutMovingIt()
{
    form().resize(form().minimumSize());
    QVERIFY(form().minimumSize().width() <= 800 && form().minimumSize().height() <= 600);
    QApplication::processEvents();
    auto* group = find<QGroupBox>("gbPERF");
    auto* portBox = qobject_cast<QGroupBox*>(form().Label3->parentWidget());
    QVERIFY(group && portBox);
    QVERIFY(group->geometry().top() > portBox->geometry().bottom());
    QVERIFY(form().TabSheet3->rect().contains(group->geometry()));
    for (const char* name : {"btPSAL", "btPAPL", "btPCMP", "cbPLIS", "cbPCONF", "btPCAN"}) {
        auto* control = find<QWidget>(name);
        QVERIFY2(control->isVisible() && control->width() >= control->sizeHint().width(), name); // not cut
    }
    QVERIFY(find<QCheckBox>("cbPLIS")->isChecked() && find<QCheckBox>("cbPCONF")->isChecked());
    QVERIFY(!find<QPushButton>("btPCAN")->isEnabled());

    // The port box and its controls stand where they stood without the group.
    const QRect withGroup = portBox->geometry();
    const QRect combo = form().cbSER->geometry();
    group->hide();
    // Makes the layout work out its positions now; without it the box could still have its old
    // geometry and the comparison would prove nothing.
    form().TabSheet3->layout()->activate();
    QCOMPARE(portBox->geometry(), withGroup);
    QCOMPARE(form().cbSER->geometry(), combo);
    group->show();
}

// Save the first reader (COM 1) with its 600 records, apply the profile to
// the second (COM 2), compare: every dialog answered as a person would. The
// two list downloads rest 500 ms a block: about 80 s.
void ProfileGroupTest::cloneThroughTheRealDialogsIsProvenByTheComparison()
{
    ui_hooks::ResetToDefaults(); // the real file dialogs and question boxes
    presentList(600);
    sim().setParameter(8, {0x3C});
    sim().setParameter(6, {0x01});
    // The relay time comes from this field, as the reader does not report it. The question shows
    // the value, and answering Yes puts it in the profile.
    form().Edit7->setText(QStringLiteral("500"));
    const QString profile = path("portaria.txt");

    QString question, summary;
    QStringList rows;
    {
        // The result dialog is answered twice: first its button for a text file, then, after the
        // file dialog, its closing button. The summary kept is therefore the second one, which
        // tells where the text went.
        DialogAnswers answers({ChooseFile(profile), AnswerYes(&question),
                               OnResult(&summary, &rows, [](QWidget* w) { Press(w, "btPTXT"); }),
                               ChooseFile(path("resultado")),
                               OnResult(&summary, nullptr, [](QWidget* w) { Press(w, "btPFEC"); })});
        find<QPushButton>("btPSAL")->click();
        wait(answers);
    }
    QVERIFY2(question.contains(QStringLiteral("(500 ms)")), qPrintable(question));
    QVERIFY2(summary.contains(U("Resultado salvo em ") + path("resultado.txt")), qPrintable(summary));
    QVERIFY(rows.contains(U("Facility code | lido")));
    QVERIFY(rows.contains(U("Tempo do relé | dado pelo técnico")));
    QVERIFY(rows.contains(U("Lista | lido")));
    const QByteArray text = [&] {
        QFile file(path("resultado.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY2(text.startsWith("Salvar perfil\r\nPerfil salvo em "), text.constData());
    QVERIFY(text.contains("\r\nTempo do rel\xE9: 500 ms (dado ao salvar; o leitor n\xE3o o informa)\r\n"));

    form().cbSER->setCurrentIndex(1); // COM 2, the second reader
    // Turns off the check after writing, hence "sem conferir" in the summary; the comparison below
    // does that work.
    find<QCheckBox>("cbPCONF")->setChecked(false);
    {
        DialogAnswers answers({ChooseFile(profile), AnswerYes(&question),
                               OnResult(&summary, nullptr, [](QWidget* w) { Press(w, "btPFEC"); })});
        find<QPushButton>("btPAPL")->click();
        wait(answers);
    }
    QCOMPARE(question, U("Aplicar o perfil portaria.txt ao leitor da COM 2? Os ajustes do leitor serão substituídos "
                         "pelos do perfil, e a lista de tags pela do perfil (600 registros)."));
    QCOMPARE(summary, U("Perfil aplicado, sem conferir."));
    // 600 records of 16 bytes, 9600 in all, read straight from both simulators.
    QCOMPARE(second_->memory(0xB000, 600 * 16), sim().memory(0xB000, 600 * 16));
    QCOMPARE(second_->parameter(13), std::vector<uint8_t>{2});

    {
        DialogAnswers answers({ChooseFile(profile), OnResult(&summary, &rows, [](QWidget* w) { Press(w, "btPFEC"); })});
        find<QPushButton>("btPCMP")->click();
        wait(answers);
    }
    QCOMPARE(summary, U("O leitor confere com o perfil."));
    QVERIFY(rows.contains(U("Facility code | igual")));
    // A row that cannot be compared does not count as a difference: the summary above still says
    // that the reader matches.
    QVERIFY(rows.contains(U("Tempo do relé | não conferível")));
    QVERIFY(f_.messages.isEmpty() && f_.errors.isEmpty());
}

void ProfileGroupTest::refusedProfileSendsNothing()
{
    const QString profile = path("perfil.txt");
    // 150 is no multiple of 100, and it stands on the third line, as the message says. Both
    // buttons read the file and refuse it, so the same message comes twice.
    vr52lq::WriteTextLines(profile.toStdString(), {"[Perfil VR52LQ]", "[Ajustes]", "delay_fonte_24v_ms=150"});
    ui_hooks::openFileName = [&] { return profile; };
    find<QPushButton>("btPAPL")->click();
    find<QPushButton>("btPCMP")->click();
    const QString said = U("Perfil recusado; nada foi enviado ao leitor.\n") + profile +
                         U(": Linha 3: delay_fonte_24v_ms=150: Valor deve ser múltiplo de 100mS!!");
    QCOMPARE(f_.messages, (QStringList{said, said}));
    QVERIFY(sim().ReceivedBytes().empty());
}

void ProfileGroupTest::cancelStopsBeforeTheNextListBlock()
{
    // 40 records of 16 bytes are read in blocks of 0x80 bytes, or 8 records, which gives 5 blocks.
    presentList(40);
    const QString profile = path("perfil.txt");
    ui_hooks::saveFileName = [&] { return profile; };
    ui_hooks::askQuestion = [](const QString&) { return false; }; // no relay time
    auto* cancel = find<QPushButton>("btPCAN");
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // A value of 8 means the first block is in. Depending on when the timer fires, the cancel
        // takes hold before block 2 or before block 3, and the pattern below accepts both.
        if (find<QProgressBar>("ggPERF")->value() < 8)
            return;
        watch.stop();
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch.start(10);
    QString summary;
    DialogAnswers answers({OnResult(&summary, nullptr, [](QWidget* w) { Press(w, "btPFEC"); })});
    find<QPushButton>("btPSAL")->click();
    wait(answers);

    QVERIFY2(summary.contains(QRegularExpression(
                 U("^Cancelado pelo técnico antes de ler a lista, bloco (2 de 5 \\(\\$B080\\)|3 de 5 \\(\\$B100\\))\\. "
                   "O perfil não foi gravado\\.$"))),
             qPrintable(summary));
    QVERIFY(!QFile::exists(profile));
    QVERIFY(!cancel->isEnabled());
    QVERIFY(!form().spA->isVisible());
    QVERIFY(!vr52lq::PortOpen);
}

// The reader took the write; only reading it back failed: the row says it
// was written, in the tool's words.
void ProfileGroupTest::aWriteWhoseCheckFailedIsToldWritten()
{
    const QString profile = path("perfil.txt");
    vr52lq::WriteTextLines(profile.toStdString(), {"[Perfil VR52LQ]", "[Ajustes]", "facility_code=$3C"});
    ui_hooks::openFileName = [&] { return profile; };
    ui_hooks::askQuestion = [](const QString&) { return true; };
    // Serial number, the write, its reading back.
    vr52lq::SetTraceSink([this, seen = 0](const vr52lq::TraceEvent& event) mutable {
        // Counts the exchanges by their purge event. At the third the reader is made silent for
        // its next answer, so the write itself is done and its check goes unanswered.
        if (event.kind == vr52lq::TraceKind::PurgeOutput && ++seen == 3)
            sim().InjectNext(vr52sim::Fault::Silence);
    });
    QString summary;
    QStringList rows;
    DialogAnswers answers({OnResult(&summary, &rows, [](QWidget* w) { Press(w, "btPFEC"); })});
    find<QPushButton>("btPAPL")->click();
    wait(answers);
    // The sink holds this object's address and outlasts the test, so it is taken out here.
    vr52lq::SetTraceSink({});
    QVERIFY2(rows.contains(U("Facility code | gravado, conferência falhou: Erro de comunicação!! byERR = 07")),
             qPrintable(rows.join(QLatin1Char('\n'))));
    QCOMPARE(summary, U("Falha ao conferir Facility code: Erro de comunicação!! byERR = 07. Já gravados no leitor: "
                        "Facility code."));
    // The failed check undid nothing: the reader keeps the new value.
    QCOMPARE(sim().parameter(8), std::vector<uint8_t>{0x3C});
}

void ProfileGroupTest::portThatCannotOpenIsSaid()
{
    const QString profile = path("perfil.txt");
    vr52lq::WriteTextLines(profile.toStdString(), {"[Perfil VR52LQ]", "[Ajustes]", "facility_code=$3C"});
    ui_hooks::openFileName = [&] { return profile; };
    FormFixture::unplugCom1();
    find<QPushButton>("btPCMP")->click();
    QCOMPARE(f_.messages, QStringList{U("Erro ao abrir a porta serial!!")});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void ProfileGroupTest::buttonsWaitWhileALoopHoldsThePort()
{
    sim().setTag("0123456789");
    form().Button34->click(); // "Start Slave": the polling loop holds the port
    for (const char* name : {"btPSAL", "btPAPL", "btPCMP"})
        QVERIFY2(!find<QPushButton>(name)->isEnabled(), name);
    // The second click stops the loop, and the buttons come back once it has ended, so this is
    // waited for.
    form().Button34->click();
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>("btPSAL")->isEnabled(), 5000);
}

QTEST_MAIN(ProfileGroupTest)
#include "profile_group_test.moc"
