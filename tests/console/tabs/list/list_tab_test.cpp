/*
 * Drives the list tab of `TForm1` through its own widgets, with a simulated reader standing behind
 * port 1 and a fresh temporary folder for each test. `init` replaces the message boxes and file
 * dialogs with hooks, so a test picks a file by setting `chosen_`, clicks a button and then reads
 * `messages_` and `errors_`. Results are checked where they land: in the grid's cells, in the
 * bytes of the file written, or in the simulator's memory and parameters. The reader tests count
 * the link's trace events to make a failure fall on a chosen request. `cleanup` undoes the global
 * state (hooks, port device, current folder) in an order that the form and the simulator depend
 * on.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "form/tform1.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "sim_fixture.h"
#include "simulated_reader.h"
#include "text/messages.h"
#include "ui_hooks.h"

using Bytes = std::vector<uint8_t>;
using vr52sim::Fault;

namespace {

// The message constants go through here as well as literals, so both are read as UTF-8 and accents
// compare equal to what the form shows.
QString Msg(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The 16 bytes of a record in the reader's memory: tag number, description
// padded with blanks to 13.
Bytes MemoryRecord(uint32_t tag, const std::string& description)
{
    // The tag goes in high byte first: 0x9BEA01 becomes 9B EA 01. The top byte of the 32 bits is
    // dropped.
    Bytes record{static_cast<uint8_t>(tag >> 16), static_cast<uint8_t>(tag >> 8), static_cast<uint8_t>(tag)};
    record.insert(record.end(), description.begin(), description.end());
    // This also cuts a description longer than 13, so a record is 16 bytes whatever comes in, and
    // eight of them fill a 128-byte block.
    record.resize(16, ' ');
    return record;
}

// The k-th tag of a test list: 0x9BEA00 + k in six upper-case hex digits, so 0 gives 9BEA00 and
// 599 gives 9BEC57. `arg` writes lower-case digits, and the form compares tags exactly, hence
// `toUpper`.
QString TagText(int k)
{
    return QStringLiteral("%1").arg(0x9BEA00 + k, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Qt Test runs each private slot as a test, with `init` and `cleanup` around it and around each
// row of its `_data` slot. No test therefore sees the grid, files or messages of another.
class ListTabTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutFitsAt800x600();
    void gridHasItsShape();

    void insertGoesToFirstFreeRow();
    void insertIntoFullGridIsRefused();
    void deleteMovesLaterRowsUp_data();
    void deleteMovesLaterRowsUp();
    void deleteWithBothEditsEmptyClosesFirstGap();
    void deleteOfMissingRecordIsReported();
    void longDescriptionIsCopiedWholeAndFoundAgain();

    void openRefusals_data();
    void openRefusals();
    void openShowsFirst600RecordsInUnicode();
    void openUtf8FileShowsItsAccents();
    void openUnreadableFileReachesErrorBox();

    void saveName_data();
    void saveName();
    void saveBuildsLinesFromCells();
    void saveRefusesCharacterWithoutWin1252Form();
    void saveToUnwritablePlaceReachesErrorBox();

    void readTagPutsLastSixCharacters();
    void readTagFailureShowsByErr();
    void portThatCannotOpen_data();
    void portThatCannotOpen();

    void downloadShowsListAndRowIsFoundAgain();
    void downloadFailingMidwayNamesPartialFile();
    void uploadWritesChosenFileAtB000();
    void uploadRefusals_data();
    void uploadRefusals();
    void uploadThatLosesItsDeviceFailsAndTheNextWorksOnceItIsBack();

    void testListButtonWritesTesteTxt();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    static void writeFile(const QString& file, const QByteArray& bytes);
    // Gives "<missing>" when the file cannot be opened, which keeps an absent file apart from an
    // empty one.
    static QByteArray readFile(const QString& file);
    QString cell(int row, int column) const;
    void setRow(int row, const QString& tag, const QString& description);
    void fillRecords(int count); // rows 0..count-1: TagText(k), "R<k>"
    void clickCell(int row, int column);
    // Arms `fault` for the n-th request (1-based) from now on.
    void faultAtRequest(int n, Fault fault);

    // The current folder while a test runs; its files go with it when the object is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousFolder_;
    // A test may replace it to imitate an adapter that is unplugged and plugged back.
    std::unique_ptr<vr52sim::SimulatedReader> sim_;
    std::unique_ptr<TForm1> form_;
    // Filled by the hooks instead of a box on screen. Tests mostly compare the whole list, so a
    // second, unexpected message fails them too.
    QStringList messages_;
    QStringList errors_;
    QString chosen_; // the name every file dialog answers with; empty cancels
};

void ListTabTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    previousFolder_ = QDir::currentPath();
    // Files that the form writes under a bare name, such as TESTE.TXT, land in the temporary
    // folder because of this.
    QDir::setCurrent(dir_->path());
    sim_ = std::make_unique<vr52sim::SimulatedReader>();
    // Port 1 is led to the simulator's device path before the form exists, so whatever the form
    // opens later reaches the simulator.
    vr52lq::SetPortDevice(1, sim_->DevicePath());
    ResetTerminalState();
    messages_.clear();
    errors_.clear();
    chosen_.clear();
    ui_hooks::showMessage = [this](const QString& text) { messages_ << text; };
    ui_hooks::showError = [this](const QString& text) { errors_ << text; };
    // The lambda reads `chosen_` at the moment of the click, so a test can set or change the name
    // after `init` has run.
    ui_hooks::openFileName = [this] { return chosen_; };
    ui_hooks::saveFileName = [this] { return chosen_; };
    form_ = std::make_unique<TForm1>();
    form_->resize(800, 600);
    // Visibility, geometry and mouse clicks are real only once the window is shown and laid out,
    // so the test waits for that.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Widgets on a page that is not current report themselves as not visible, and the layout test
    // would fail on them.
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
}

void ListTabTest::cleanup()
{
    QCOMPARE(QApplication::overrideCursor(), nullptr); // every handler gives the cursor back
    // The form goes first, while the hooks, the port and the simulator it may still use are in
    // place.
    form_.reset();
    // The hooks capture `this`, so they must not outlive the test object.
    ui_hooks::ResetToDefaults();
    ResetTerminalState();
    vr52lq::SetPortDevice(1, "");
    sim_.reset();
    // The process steps out of the temporary folder before it is removed; some systems refuse to
    // delete a current folder.
    QDir::setCurrent(previousFolder_);
    dir_.reset();
}

void ListTabTest::writeFile(const QString& file, const QByteArray& bytes)
{
    // A failed `QVERIFY` in a helper returns from the helper alone: the test is marked as failed,
    // but its next statements still run.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ListTabTest::readFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString ListTabTest::cell(int row, int column) const
{
    // A cell that never had an item and one with empty text both read as empty, so tests need not
    // know how the form clears a row.
    const QTableWidgetItem* item = form_->sgCAD->item(row, column);
    return item ? item->text() : QString();
}

void ListTabTest::setRow(int row, const QString& tag, const QString& description)
{
    // The table takes ownership of the new item and deletes the one it replaces.
    form_->sgCAD->setItem(row, 0, new QTableWidgetItem(tag));
    form_->sgCAD->setItem(row, 1, new QTableWidgetItem(description));
}

void ListTabTest::fillRecords(int count)
{
    for (int k = 0; k < count; ++k)
        setRow(k, TagText(k), QStringLiteral("R%1").arg(k));
}

void ListTabTest::clickCell(int row, int column)
{
    QTableWidget* grid = form_->sgCAD;
    // `visualRect` is in viewport coordinates and may lie outside it for a row scrolled away, so
    // the cell is brought into view first. The click goes to the viewport because that is the
    // widget which receives the mouse in a scroll area.
    grid->scrollToItem(grid->item(row, column));
    const QRect rect = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

void ListTabTest::faultAtRequest(int n, Fault fault)
{
    // One purge of the output is counted as the start of one request. The counter lives in the
    // lambda, so each call of `faultAtRequest` starts again from zero, and since it keeps rising
    // the fault is armed once. With n = 4, three requests pass and the fourth meets the fault.
    vr52lq::SetTraceSink([this, n, fault, seen = 0](const vr52lq::TraceEvent& event) mutable {
        if (event.kind == vr52lq::TraceKind::PurgeOutput && ++seen == n)
            sim_->InjectNext(fault);
    });
}

// ---- Layout -------------------------------------------------------------------

void ListTabTest::layoutFitsAt800x600()
{
    QWidget* tab = form_->TabSheet4;
    // The tab itself asks for no more than an 800 x 600 window leaves it.
    const QSize chrome = form_->size() - tab->size();
    // `chrome` is what the window spends around the tab, so the tab's minimum plus `chrome` is the
    // least window that holds it.
    QVERIFY(tab->minimumSizeHint().width() + chrome.width() <= 800);
    QVERIFY(tab->minimumSizeHint().height() + chrome.height() <= 600);
    const QList<QWidget*> controls{form_->Panel4,   form_->Memo3,    form_->GroupBox1, form_->Label10,
                                   form_->Label11,  form_->Edit5,    form_->Edit6,     form_->Button15,
                                   form_->Button16, form_->Button18, form_->Button19,  form_->Button20,
                                   form_->Button21, form_->Button22, form_->ggAND,     form_->sgCAD};
    for (QWidget* w : controls) {
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // Some controls may sit inside panels or group boxes, where `geometry` is relative to the
        // parent; `mapTo` brings each into the tab's own coordinates.
        const QRect inTab(w->mapTo(tab, QPoint(0, 0)), w->size());
        QVERIFY2(tab->rect().contains(inTab), qPrintable(w->objectName()));
        if (w != form_->Memo3) // a scroll area's hint is generic; the note's own fit is checked below
            QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                     qPrintable(w->objectName()));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{form_->Label10, form_->Label11, form_->Button15,
                                                     form_->Button16, form_->Button18, form_->Button19,
                                                     form_->Button20, form_->Button21, form_->Button22})
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName())); // caption not cut
    // Nothing overlaps down the left column, and the grid stands to its right.
    const QList<QWidget*> column{form_->Panel4,   form_->GroupBox1, form_->Button19, form_->Button20,
                                 form_->Button21, form_->Button22,  form_->ggAND};
    // Each control is compared with the one before it, so `column` must be listed from top to
    // bottom.
    for (int i = 1; i < column.size(); ++i)
        QVERIFY(column[i]->geometry().top() >= column[i - 1]->geometry().bottom());
    QVERIFY(form_->ggAND->geometry().right() < form_->sgCAD->geometry().left());
    // The note's four lines show whole.
    const QFontMetrics metrics(form_->Memo3->font());
    const QStringList lines = form_->Memo3->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    // A line wider than the viewport would wrap and push the last one out of sight, so width and
    // height are both checked.
    for (const QString& line : lines)
        QVERIFY(form_->Memo3->viewport()->width() >= metrics.horizontalAdvance(line));
    QVERIFY(form_->Memo3->viewport()->height() >= 4 * metrics.lineSpacing());
    // Hidden from the user, yet still wired: the last test clicks it from code.
    QVERIFY(!form_->Button25->isVisible());
}

void ListTabTest::gridHasItsShape()
{
    QTableWidget* grid = form_->sgCAD;
    QCOMPARE(grid->rowCount(), 600);
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->width(), 377);
    QCOMPARE(grid->columnWidth(0), 93);
    QCOMPARE(grid->columnWidth(1), 229);
    QCOMPARE(grid->rowHeight(0), 18);
    // The last row is measured as well as the first, since row heights are set per row in a table.
    QCOMPARE(grid->rowHeight(599), 18);
    // The grid fills the tab's height but for less than 30 pixels.
    QVERIFY(grid->height() > form_->TabSheet4->height() - 30);
    // The blank before each line break is part of the expected text.
    QCOMPARE(form_->Memo3->toPlainText(),
             Msg("OBS: A programação da lista de tags na memória interna deve \n"
                 "ser feita com o aparelho ligado no modo SLAVE. Esta lista será \n"
                 "levada em consideração pelo aparelho quando o mesmo estiver \n"
                 "trabalhando no modo MASTER."));
    QVERIFY(!form_->Panel4->isEnabled());
    // `readTagFailureShowsByErr` relies on this starting text to show that a failed read leaves
    // the edit alone.
    QCOMPARE(form_->Edit5->text(), QStringLiteral("000000"));
    QCOMPARE(form_->Edit6->maxLength(), 13);
    QCOMPARE(form_->ggAND->palette().color(QPalette::Highlight), QColor(0, 64, 128));
}

// ---- Grid editing ---------------------------------------------------------------

void ListTabTest::insertGoesToFirstFreeRow()
{
    // Row 1 is taken beforehand, so the free rows are 0 and then 2; an insert that merely appended
    // after the last record would miss row 0.
    setRow(1, QStringLiteral("9BEA01"), QStringLiteral("ONE"));
    form_->Edit5->setText(QStringLiteral("ABCDEF"));
    form_->Edit6->setText(QStringLiteral(" porta  "));
    form_->Button16->click();
    QCOMPARE(cell(0, 0), QStringLiteral("ABCDEF"));
    // The blanks around the description are kept; deletion compares them later, so trimming would
    // make the row impossible to find by its original text.
    QCOMPARE(cell(0, 1), QStringLiteral(" porta  "));
    form_->Button16->click();
    QCOMPARE(cell(2, 0), QStringLiteral("ABCDEF")); // row 1 kept, next free row taken
    QCOMPARE(cell(1, 1), QStringLiteral("ONE"));
    QVERIFY(messages_.isEmpty());
}

void ListTabTest::insertIntoFullGridIsRefused()
{
    // A row with one non-empty cell is not free.
    for (int r = 0; r < 600; ++r)
        setRow(r, r % 2 ? QString() : QStringLiteral("X"), r % 2 ? QStringLiteral("Y") : QString());
    form_->Edit5->setText(QStringLiteral("NEW"));
    form_->Button16->click();
    QCOMPARE(messages_, QStringList{Msg(vr52lq::msg::kListFull)});
    // The refused record must not have overwritten a cell anywhere in the grid.
    QCOMPARE(form_->sgCAD->findItems(QStringLiteral("NEW"), Qt::MatchExactly).size(), 0);
}

void ListTabTest::deleteMovesLaterRowsUp_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("deleted");
    QTest::newRow("row 0 of a full grid") << 600 << 0;
    QTest::newRow("row 400 of 450") << 450 << 400;
    // Nothing lies below row 599 to move up, so it has to be emptied.
    QTest::newRow("last row of a full grid") << 600 << 599;
}

void ListTabTest::deleteMovesLaterRowsUp()
{
    QFETCH(int, records);
    QFETCH(int, deleted);
    fillRecords(records);
    // The record to delete is named by the text in the two edits, not by a selected row.
    form_->Edit5->setText(TagText(deleted));
    form_->Edit6->setText(QStringLiteral("R%1").arg(deleted));
    form_->Button18->click();
    QVERIFY(messages_.isEmpty());
    for (int r = 0; r < 600; ++r) {
        // Rows above the deleted one keep their record and the rest show the next one. With 450
        // records and row 400 deleted, row 399 still holds R399, row 400 holds R401, row 448 holds
        // R449, and row 449 expects 450, which is past the end, so it is empty.
        const int expected = r < deleted ? r : r + 1;
        const bool filled = expected < records;
        QCOMPARE(cell(r, 0), filled ? TagText(expected) : QString());
        QCOMPARE(cell(r, 1), filled ? QStringLiteral("R%1").arg(expected) : QString());
    }
}

void ListTabTest::deleteWithBothEditsEmptyClosesFirstGap()
{
    fillRecords(2);
    // Rows 0 and 1 are filled and row 2 is left empty, which makes the gap.
    setRow(3, QStringLiteral("9BEA03"), QStringLiteral("THREE"));
    form_->Edit5->clear();
    form_->Edit6->clear();
    // Two empty edits match the first empty row like any other record, so row 2 is removed and row
    // 3 moves into it.
    form_->Button18->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(cell(1, 0), TagText(1));
    QCOMPARE(cell(2, 0), QStringLiteral("9BEA03"));
    QCOMPARE(cell(3, 0), QString());
}

void ListTabTest::deleteOfMissingRecordIsReported()
{
    fillRecords(3);
    // The comparison is exact: case and blanks count.
    for (const auto& [tag, description] : {std::pair{TagText(1).toLower(), QStringLiteral("R1")},
                                          std::pair{TagText(1), QStringLiteral("R1 ")}}) {
        form_->Edit5->setText(tag);
        form_->Edit6->setText(description);
        form_->Button18->click();
    }
    // One message for each of the two attempts: the first misses by case, the second by a trailing
    // blank.
    QCOMPARE(messages_, (QStringList{Msg(vr52lq::msg::kRecordNotFound), Msg(vr52lq::msg::kRecordNotFound)}));
    QCOMPARE(cell(1, 0), TagText(1));
}

void ListTabTest::longDescriptionIsCopiedWholeAndFoundAgain()
{
    const QString longDescription = QStringLiteral("DESCRIPTION OF 24 CHARS");
    setRow(0, QStringLiteral("9BEA00"), QStringLiteral("R0"));
    setRow(1, QStringLiteral("9BEA01"), longDescription);
    // Clicking a cell copies its row into the edits. `Edit6` is limited to 13 characters and a
    // `QLineEdit` applies that limit to `setText` too, so the form has to lift it for a longer
    // description.
    clickCell(1, 1);
    QCOMPARE(form_->Edit5->text(), QStringLiteral("9BEA01"));
    QCOMPARE(form_->Edit6->text(), longDescription);
    // Deletion needs an exact match, so it succeeds only because the description was copied whole.
    form_->Button18->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(cell(1, 0), QString());

    // Typing is still held to 13 characters.
    form_->Edit6->clear();
    // Seventeen keys are typed and the first 13 stay, so the limit is back after the long text is
    // cleared.
    QTest::keyClicks(form_->Edit6, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    QCOMPARE(form_->Edit6->text(), QStringLiteral("ABCDEFGHIJKLM"));
}

// ---- Files ----------------------------------------------------------------------

void ListTabTest::openRefusals_data()
{
    QTest::addColumn<QByteArray>("contents"); // "<none>": the file does not exist
    QTest::addColumn<QString>("message");
    // A file that was found but refused leaves the grid empty; a missing one leaves the old list
    // in place.
    QTest::addColumn<bool>("gridEmptied");
    // The header is compared exactly: neither another case nor a trailing blank is accepted.
    QTest::newRow("lower-case header") << QByteArray("vr52lq\r\n9BEA01*A\r\n") << Msg(vr52lq::msg::kFileIncompatible)
                                       << true;
    QTest::newRow("header with a blank") << QByteArray("VR52LQ \r\n9BEA01*A\r\n")
                                         << Msg(vr52lq::msg::kFileIncompatible) << true;
    QTest::newRow("empty file") << QByteArray() << Msg(vr52lq::msg::kFileEmpty) << true;
    QTest::newRow("missing file") << QByteArray("<none>") << Msg(vr52lq::msg::kFileMissing) << false;
    // %1: the file's path.
    QTest::newRow("UTF-8 with a character the reader has not")
        << QByteArray("VR52LQ\r\n9BEA01*Port\xC3\xA3o \xE2\x9C\x93\r\n")
        << Msg(vr52lq::msg::kFileIncompatible) + QStringLiteral("\n%1: ") +
               Msg("Linha 2: o caractere \"\xE2\x9C\x93\" não existe em Windows-1252, a codificação do leitor (o "
                   "arquivo foi lido como UTF-8).")
        << true;
}

void ListTabTest::openRefusals()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QFETCH(bool, gridEmptied);
    // Gives the grid something to lose; its first and last records are then looked at.
    fillRecords(5);
    chosen_ = path(QStringLiteral("lista.txt"));
    if (contents != "<none>")
        writeFile(chosen_, contents);
    form_->Button19->click();
    // `replace` changes the fetched copy, and rows whose message has no %1 pass through unchanged.
    QCOMPARE(messages_, QStringList{message.replace(QStringLiteral("%1"), chosen_)});
    QCOMPARE(cell(0, 0), gridEmptied ? QString() : TagText(0));
    QCOMPARE(cell(4, 1), gridEmptied ? QString() : QStringLiteral("R4"));
}

void ListTabTest::openShowsFirst600RecordsInUnicode()
{
    QByteArray file("VR52LQ\r\n");
    file += "9BEA00*Descri\xE7\xE3o  \n"; // Windows-1252, trailing blanks, a lone LF
    file += "12*AB\r";                    // a short line: what it holds goes to the tag cell
    // Together with the two lines above this makes 650 records, 50 more than the grid has rows.
    // The three kinds of line end, LF, CR and CR LF, all occur in the one file.
    for (int k = 2; k < 650; ++k)
        file += TagText(k).toLatin1() + "*R" + QByteArray::number(k) + "\r\n";
    chosen_ = path(QStringLiteral("lista.txt"));
    writeFile(chosen_, file);
    form_->Button19->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(cell(0, 0), QStringLiteral("9BEA00"));
    QCOMPARE(cell(0, 1), Msg("Descrição  "));
    QCOMPARE(cell(1, 0), QStringLiteral("12*AB"));
    QCOMPARE(cell(1, 1), QString());
    // Record 599 is the last one shown; the rest are left out without a message and without adding
    // rows.
    QCOMPARE(cell(599, 0), TagText(599));
    QCOMPARE(cell(599, 1), QStringLiteral("R599"));
    QCOMPARE(form_->sgCAD->rowCount(), 600);
}

// A list saved as UTF-8 by a modern editor, with or without its mark.
void ListTabTest::openUtf8FileShowsItsAccents()
{
    chosen_ = path(QStringLiteral("lista.txt"));
    for (const QByteArray& mark : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        // Read as Windows-1252, the bytes C3 A3 would show as two characters instead of "ã", so
        // the form must recognise UTF-8 even without the mark. With the mark, those three bytes
        // must come off before the header is compared.
        writeFile(chosen_, mark + "VR52LQ\r\n9BEA00*Port\xC3\xA3o n\xC2\xBA 1\r\n");
        form_->Button19->click();
        QVERIFY(messages_.isEmpty());
        QCOMPARE(cell(0, 0), QStringLiteral("9BEA00"));
        QCOMPARE(cell(0, 1), Msg("Portão nº 1"));
    }
}

void ListTabTest::openUnreadableFileReachesErrorBox()
{
    // Exists, opens, and fails on reading.
    chosen_ = QStringLiteral("/proc/self/mem");
    fillRecords(2);
    form_->Button19->click();
    // A failure of the system goes to `showError`; refusals of a file's content go to
    // `showMessage`.
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains(QStringLiteral("/proc/self/mem")));
    QVERIFY(messages_.isEmpty());
}

void ListTabTest::saveName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "lista" << "lista.txt";
    QTest::newRow(".txt kept as it is") << "lista.txt" << "lista.txt";
    QTest::newRow(".TXT kept as it is") << "lista.TXT" << "lista.TXT";
    // The extension is added to the name, not put in place of the one given.
    QTest::newRow("other extension") << "lista.dat" << "lista.dat.txt";
}

void ListTabTest::saveName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    chosen_ = path(chosen);
    form_->Button20->click();
    QVERIFY(messages_.isEmpty());
    // Comparing the whole folder also catches a second file left beside the right one.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(readFile(path(written)), QByteArray("VR52LQ\r\n")); // an empty grid: the header alone
}

void ListTabTest::saveBuildsLinesFromCells()
{
    // A short tag is saved as it stands, without padding to six characters.
    setRow(0, QStringLiteral("12"), QStringLiteral("AB"));
    setRow(2, QStringLiteral("9BEA85"), Msg("Descrição longa demais  "));
    setRow(3, QStringLiteral("9BEA8501"), QString()); // cut to six; an empty description still saves
    setRow(599, QString(), QStringLiteral("only a description"));
    chosen_ = path(QStringLiteral("lista.txt"));
    // The old contents must be gone after saving, not merely overwritten at the start.
    writeFile(chosen_, "old contents\r\n");
    form_->Button20->click();
    // Row 1 is empty and gives no line, while row 599 shows that saving goes to the grid's end.
    // The long description is written whole: the 13-character limit is not applied here.
    QCOMPARE(readFile(chosen_), QByteArray("VR52LQ\r\n"
                                           "12*AB\r\n"
                                           "9BEA85*Descri\xE7\xE3o longa demais  \r\n"
                                           "9BEA85*\r\n"
                                           "*only a description\r\n"));
}

void ListTabTest::saveRefusesCharacterWithoutWin1252Form()
{
    fillRecords(3);
    // U+03A9 has no place in Windows-1252, the encoding these files are saved in.
    setRow(3, QStringLiteral("9BEA03"), QStringLiteral("Porta \u03A9 sul"));
    chosen_ = path(QStringLiteral("lista.txt"));
    writeFile(chosen_, "old contents\r\n");
    form_->Button20->click();
    QCOMPARE(messages_.size(), 1);
    // The message counts rows from 1, so grid row 3 is reported as 4.
    QVERIFY2(messages_[0].startsWith(Msg(vr52lq::msg::kUnsavableCharRow) + QStringLiteral("4 ")),
             qPrintable(messages_[0]));
    QVERIFY(messages_[0].contains(QStringLiteral("\u03A9")));
    // The refusal must leave the existing file as it was, although the three rows before the bad
    // one could be saved.
    QCOMPARE(readFile(chosen_), QByteArray("old contents\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("lista.txt")});
}

void ListTabTest::saveToUnwritablePlaceReachesErrorBox()
{
    fillRecords(1);
    // The parent folder does not exist, so the file cannot be created.
    chosen_ = path(QStringLiteral("no-such-folder/lista.txt"));
    form_->Button20->click();
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains(QStringLiteral("no-such-folder")));
}

// ---- Reader actions ----------------------------------------------------------------

void ListTabTest::readTagPutsLastSixCharacters()
{
    sim_->setTag(std::string("0000ABCDEF"));
    form_->Button15->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(form_->Edit5->text(), QStringLiteral("ABCDEF"));
}

void ListTabTest::readTagFailureShowsByErr()
{
    sim_->setTag(std::string("0000ABCDEF"));
    // Arms the fault for the request that the click is about to send.
    sim_->InjectNext(Fault::BadChecksum);
    form_->Button15->click();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith(Msg(vr52lq::msg::kCommError)));
    // Exactly two characters follow the fixed text; which two they are is not checked.
    QCOMPARE(messages_[0].size(), Msg(vr52lq::msg::kCommError).size() + 2);
    QCOMPARE(form_->Edit5->text(), QStringLiteral("000000"));
}

void ListTabTest::portThatCannotOpen_data()
{
    QTest::addColumn<QString>("button");
    // The values are object names, which `findChild` uses to reach the button; the row names are
    // for the test report.
    QTest::newRow("Ler") << "Button15";
    QTest::newRow("Descarregar") << "Button21";
    QTest::newRow("Carregar") << "Button22";
}

void ListTabTest::portThatCannotOpen()
{
    QFETCH(QString, button);
    vr52lq::SetPortDevice(1, dir_->filePath(QStringLiteral("no-such-device")).toStdString());
    chosen_ = path(QStringLiteral("lista.txt"));
    // The file is a valid list, so the upload gets past its file checks and fails at the port.
    writeFile(chosen_, "VR52LQ\r\n9BEA01*A\r\n");
    form_->findChild<QPushButton*>(button)->click();
    QCOMPARE(messages_, QStringList{Msg(vr52lq::msg::kOpenFailPortaSerial)});
    // For a download this is the file to be written, and a port that fails to open must leave it
    // untouched.
    QCOMPARE(readFile(chosen_), QByteArray("VR52LQ\r\n9BEA01*A\r\n"));
}

void ListTabTest::downloadShowsListAndRowIsFoundAgain()
{
    Bytes memory = MemoryRecord(0x9BEA01, "PORTA 1");
    for (const Bytes& more : {MemoryRecord(0x9BEA02, "ABC"), MemoryRecord(0x0000FF, "Descri\xE7\xE3o")})
        memory.insert(memory.end(), more.begin(), more.end());
    sim_->setMemory(0xB000, memory);
    // Parameter 9 gives the list's address and parameter 11 its number of records, both high byte
    // first: B0 00 is $B000 and 00 03 is three records.
    sim_->setParameter(9, {0xB0, 0x00});
    sim_->setParameter(11, {0x00, 0x03});
    fillRecords(10); // replaced by the downloaded list
    // Unlike saving from the grid, a download uses the name as given and adds no extension.
    chosen_ = path(QStringLiteral("baixada"));
    form_->Button21->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("baixada")});
    // The blanks that fill each description up to 13 characters are kept: "PORTA 1" comes with six
    // of them.
    QCOMPARE(readFile(chosen_), QByteArray("VR52LQ\r\n9BEA01*PORTA 1      \r\n9BEA02*ABC          \r\n"
                                           "0000FF*Descri\xE7\xE3o    \r\n"));
    QCOMPARE(cell(0, 0), QStringLiteral("9BEA01"));
    QCOMPARE(cell(2, 1), Msg("Descrição    "));
    QCOMPARE(cell(3, 0), QString());
    QCOMPARE(form_->ggAND->maximum(), 3);
    QCOMPARE(form_->ggAND->value(), 3);

    // The padded text has to travel from cell to edits and back to the comparison unchanged, or
    // the delete would not find the row.
    clickCell(1, 0);
    QCOMPARE(form_->Edit5->text(), QStringLiteral("9BEA02"));
    QCOMPARE(form_->Edit6->text(), QStringLiteral("ABC          "));
    form_->Button18->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(cell(1, 0), QStringLiteral("0000FF"));
    QCOMPARE(cell(2, 0), QString());
}

void ListTabTest::downloadFailingMidwayNamesPartialFile()
{
    Bytes memory;
    // Nine records take 144 bytes, one record more than a 128-byte block holds, so the list needs
    // two blocks.
    for (int k = 0; k < 9; ++k) {
        const Bytes record = MemoryRecord(0x9BEA00 + k, "R");
        memory.insert(memory.end(), record.begin(), record.end());
    }
    sim_->setMemory(0xB000, memory);
    sim_->setParameter(9, {0xB0, 0x00});
    sim_->setParameter(11, {0x00, 0x09});
    fillRecords(2);
    chosen_ = path(QStringLiteral("baixada.txt"));
    faultAtRequest(4, Fault::ReplyFrameMissing); // address, count, block 0, block 1
    form_->Button21->click();
    // The partial list gets its own name, with "-parcial" before the extension, so it cannot be
    // taken for a whole one.
    const QString partial = path(QStringLiteral("baixada-parcial.txt"));
    // Block 2 starts 128 bytes ($80) after $B000, hence $B080 in the message.
    QCOMPARE(messages_, QStringList{Msg(vr52lq::msg::kTransferFailed) + QLatin1Char('\n') +
                                    Msg("Falha ao ler o bloco 2 de 2 ($B080): Erro de comunicação!! byERR = 07.\n") +
                                    Msg(vr52lq::msg::kPartialListKept) + partial});
    // The chosen name must not appear when the list did not arrive whole.
    QVERIFY(!QFile::exists(chosen_));
    QCOMPARE(readFile(partial).count('\n'), 9); // header and the first block's 8 records
    QCOMPARE(cell(1, 1), QStringLiteral("R1")); // the grid is left as it was
}

void ListTabTest::uploadWritesChosenFileAtB000()
{
    QByteArray file("VR52LQ\r\n");
    Bytes expected;
    for (int k = 0; k < 9; ++k) {
        file += TagText(k).toLatin1() + "*TAG " + QByteArray::number(k) + "\r\n";
        const Bytes record = MemoryRecord(0x9BEA00 + k, "TAG " + std::to_string(k));
        expected.insert(expected.end(), record.begin(), record.end());
    }
    expected.resize(2 * 128, 0); // the partial last block is padded with zero records
    chosen_ = path(QStringLiteral("carga.txt"));
    writeFile(chosen_, file);
    fillRecords(1); // the grid is not what goes to the reader
    form_->Button22->click();
    QCOMPARE(messages_, QStringList{Msg(vr52lq::msg::kListWritten)});
    QCOMPARE(sim_->parameter(9), (Bytes{0xB0, 0x00}));
    // The count is of real records, 9, and not the 16 that the two padded blocks have room for.
    QCOMPARE(sim_->parameter(11), (Bytes{0x00, 0x09}));
    QCOMPARE(sim_->memory(0xB000, 2 * 128), expected);
    QCOMPARE(form_->ggAND->value(), form_->ggAND->maximum());
}

// A pulled adapter in the middle of a transfer: the transfer is not resumed
// (the reader's list is half written), it says how far it got, and nothing
// stays held, so the next click works on the adapter plugged back.
void ListTabTest::uploadThatLosesItsDeviceFailsAndTheNextWorksOnceItIsBack()
{
    // A fixed link path lets a second simulator appear under the same name later, as an adapter
    // plugged back does.
    const std::string link = path(QStringLiteral("com1")).toStdString();
    sim_ = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link});
    vr52lq::SetPortDevice(1, link);
    QByteArray file("VR52LQ\r\n");
    for (int k = 0; k < 9; ++k)
        file += TagText(k).toLatin1() + "*TAG\r\n";
    chosen_ = path(QStringLiteral("carga.txt"));
    writeFile(chosen_, file);
    bool pulled = false;
    vr52lq::SetTraceSink([&, seen = 0](const vr52lq::TraceEvent& event) mutable {
        // The requests go address, count, block 0, block 1, so the fourth purge comes when one
        // block is already written. Destroying the simulator there takes the device away in the
        // middle of the click's handler.
        if (event.kind == vr52lq::TraceKind::PurgeOutput && ++seen == 4 && !pulled) { // before block 1
            pulled = true;
            sim_.reset();
        }
    });
    form_->Button22->click();
    // The sink refers to local variables of this test, so it is removed before they go out of
    // scope, and before the second upload.
    vr52lq::SetTraceSink(nullptr);
    QVERIFY(pulled);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(QStringLiteral("ERRO!!\nFalha ao gravar o bloco 2 de 2 ($B080)")),
             qPrintable(messages_[0]));
    QVERIFY2(messages_[0].contains(Msg("1 dos 2 blocos gravados")), qPrintable(messages_[0]));
    // The port has to be closed even after a failure, or the next click could not open it again.
    QVERIFY(!vr52lq::PortOpen);
    // The transfer buttons are enabled again and `btCAN` is disabled, as no transfer is left
    // running.
    QVERIFY(form_->Button22->isEnabled() && form_->Button21->isEnabled() && !form_->btCAN->isEnabled());

    // The comparison below must see the messages of the second upload alone.
    messages_.clear();
    sim_ = std::make_unique<vr52sim::SimulatedReader>(vr52sim::Options{.linkPath = link});
    form_->Button22->click();
    QCOMPARE(messages_, QStringList{Msg(vr52lq::msg::kListWritten)});
    QCOMPARE(sim_->parameter(11), (Bytes{0x00, 0x09}));
    QVERIFY(!vr52lq::PortOpen);
}

void ListTabTest::uploadRefusals_data()
{
    QTest::addColumn<QByteArray>("contents"); // "<none>": the file does not exist
    QTest::addColumn<QString>("message");
    // Uploading reports a missing file with another message than opening one into the grid.
    QTest::newRow("missing file") << QByteArray("<none>") << Msg(vr52lq::msg::kFileInvalid);
    // %1: the file's path. "ERRO!!" first, then what failed.
    QTest::newRow("wrong header") << QByteArray("vr52lq\r\n9BEA01*A\r\n")
                                  << Msg("ERRO!!\nO arquivo %1 não começa com a linha de cabeçalho VR52LQ.");
    QTest::newRow("UTF-8 with a character the reader has not")
        << QByteArray("\xEF\xBB\xBFVR52LQ\r\n9BEA01*\xE2\x9C\x93\r\n")
        << Msg("ERRO!!\n%1: Linha 2: o caractere \"\xE2\x9C\x93\" não existe em Windows-1252, a codificação do "
               "leitor (o arquivo foi lido como UTF-8).");
    // Address and count are written before the blocks, so a refusal of the first block leaves the
    // reader announcing one record whose block never arrived, and the message says so.
    QTest::newRow("block refused") << QByteArray("VR52LQ\r\n9BEA01*A\r\n")
                                   << Msg("ERRO!!\nFalha ao gravar o bloco 1 de 1 ($B000): o leitor recusou o valor, "
                                          "byERR = 00.\nA lista do leitor ficou incompleta: endereço $B000, contagem "
                                          "de 1 registros e 0 dos 1 blocos gravados.");
}

void ListTabTest::uploadRefusals()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    chosen_ = path(QStringLiteral("carga.txt"));
    if (contents != "<none>")
        writeFile(chosen_, contents);
    // Set for every row of the data, but it matters just for the last: the others are refused for
    // their file before a block is sent.
    sim_->SetFault(Fault::BlockNotAcknowledged);
    form_->Button22->click();
    QCOMPARE(messages_, QStringList{message.replace(QStringLiteral("%1"), chosen_)});
}

void ListTabTest::testListButtonWritesTesteTxt()
{
    // `click` works on a hidden button, as it needs it to be enabled and not visible. The file is
    // then looked for in the current folder set by `init`.
    form_->Button25->click();
    const QList<QByteArray> lines = readFile(path(QStringLiteral("TESTE.TXT"))).split('\n');
    // Splitting at LF leaves the CR on each line and an empty piece after the last one: 1 + 581 +
    // 1 = 583.
    QCOMPARE(lines.size(), 583); // header, 581 records, nothing after the last CR LF
    QCOMPARE(lines.first(), QByteArray("VR52LQ\r"));
    const QRegularExpression record(QStringLiteral("^9BEA[0-9A-F]{2}\\*AAA\r$"));
    for (int i = 1; i <= 580; ++i) {
        QVERIFY2(record.match(QString::fromLatin1(lines[i])).hasMatch(), lines[i].constData());
        // 9BEA85 is kept for the last record, which has its own description, so it must not turn
        // up earlier; 9BEAFF must not occur at all.
        QVERIFY(!lines[i].startsWith("9BEA85") && !lines[i].startsWith("9BEAFF"));
    }
    QCOMPARE(lines[581], QByteArray("9BEA85*BBBB\r"));
    QCOMPARE(lines[582], QByteArray());
}

// Creates the `QApplication` that widgets need and runs the tests. The moc file is included after
// it because a `Q_OBJECT` class defined in a source file needs its generated code in the same
// unit.
QTEST_MAIN(ListTabTest)
#include "list_tab_test.moc"
