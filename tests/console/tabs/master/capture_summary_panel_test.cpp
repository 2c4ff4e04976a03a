/*
 * Drives the capture tab against a simulated reader and checks what the summary panel shows for
 * the frames that come in. A test starts a capture by clicking, feeds frames through the
 * simulator, waits until the log shows them, stops, and then reads the table, the chart and the
 * label. The log and the simulator's own counts serve as independent references for the summary's
 * numbers. The last test sends no frames and checks only the layout of the tab.
 */
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>

#include <map>

#include "files/text_file.h"
#include "form_fixture.h"
#include "capture/capture_summary.h"
#include "tabs/master/capture_summary_panel.h"
#include "tabs/master/read_rate_chart.h"
#include "tabs/master/tag_summary_model.h"

using std::chrono::milliseconds;

// The summary beneath the capture log: tags, reads, rates, the chart, what
// is kept apart, and what stays of it after the capture.
class CaptureSummaryPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void threeTagsAtTheirOwnRates();
    void badInputCountedApartNeverATag();
    void exportWritesTheSummaryAsCsv();
    void theTabKeepsItsControlsAndTheSummaryFitsAtTheMinimumSize();

private:
    TForm1& form() { return *f_.form; }
    CaptureSummaryPanel& panel() { return *f_.form->pnRESUMO; }
    // Goes through the model set on the table itself, so row numbers match what selectRow()
    // expects.
    QAbstractItemModel& view() { return *panel().tvTAGS->model(); }
    int rowOf(const QString& tag);
    QVariant cell(const QString& tag, int column, int role = Qt::DisplayRole);
    // Counts log lines by the text in front of the tag, independently of the summary, so that the
    // two counts can be compared.
    int logged(const QString& tag) const
    {
        return static_cast<int>(f_.form->Memo2->toPlainText().count(" - TAG: " + tag));
    }
    void startCapture(QRadioButton* protocol);
    void stopCapture();
    FormFixture f_;
};

// Searches afresh on each call, so no test holds a row number while the table changes. Returns -1
// for a tag without a row.
int CaptureSummaryPanelTest::rowOf(const QString& tag)
{
    for (int row = 0; row < view().rowCount(); ++row)
        if (view().index(row, TagSummaryModel::Tag).data().toString() == tag)
            return row;
    return -1;
}

QVariant CaptureSummaryPanelTest::cell(const QString& tag, int column, int role)
{
    const int row = rowOf(tag);
    return row < 0 ? QVariant() : view().index(row, column).data(role);
}

void CaptureSummaryPanelTest::startCapture(QRadioButton* protocol)
{
    protocol->click();
    form().btCAP->click();
    QVERIFY(form().CaptureRunning);
}

void CaptureSummaryPanelTest::stopCapture()
{
    form().btCAP->click();
    // The port may close some time after the click, so both flags are polled before the test goes
    // on.
    QTRY_VERIFY_WITH_TIMEOUT(!form().CaptureRunning && !vr52lq::PortOpen, 10000);
}

void CaptureSummaryPanelTest::threeTagsAtTheirOwnRates()
{
    // At ten bits a byte, 19200 bit/s carries 1920 bytes, or about 83 frames of 23 bytes, each
    // second. The three tags together ask for 40 + 20 + 10 = 70, so the line can keep up.
    f_.sim->SetPaced(true, 19200);
    startCapture(form().rbPROT2);
    // Each entry is a tag, its period and its number of frames, where 0 means until StopMaster().
    // Ten frames 100 ms apart make the third tag's one second.
    f_.sim->StartMaster(1, {{"0000000001", milliseconds(25), 0},
                            {"0000000002", milliseconds(50), 0},
                            {"00000000C3", milliseconds(100), 10}});
    // The third tag stops after a second; a few seconds on, its row has faded.
    QTRY_VERIFY_WITH_TIMEOUT(cell("00000000C3", TagSummaryModel::SecondsAgo, TagSummaryModel::kSortRole).toDouble() >
                                 TagSummaryModel::kFadeFrom + 0.5,
                             10000);
    // Only a faded row carries a foreground colour; a tag still being read leaves the role unset.
    QVERIFY(cell("00000000C3", 0, Qt::ForegroundRole).isValid());
    QVERIFY(!cell("0000000001", 0, Qt::ForegroundRole).isValid());
    QCOMPARE(view().rowCount(), 3);
    // A period of 25 ms gives 40 reads per second and 50 ms gives 20. The 10 % tolerance accepts
    // 36 to 44 and 18 to 22.
    for (const auto& [tag, rate] : std::map<QString, double>{{"0000000001", 40.0}, {"0000000002", 20.0}}) {
        const double shown = cell(tag, TagSummaryModel::PerSecond, TagSummaryModel::kSortRole).toDouble();
        QVERIFY2(std::abs(shown - rate) <= 0.1 * rate, qPrintable(QStringLiteral("%1: %2/s").arg(tag).arg(shown)));
    }

    // The chart: every tag's reads, and the selected tag's over them.
    QVERIFY(panel().chLEITURAS->TagName().isEmpty());
    panel().tvTAGS->selectRow(rowOf("0000000002"));
    QCOMPARE(panel().chLEITURAS->TagName(), QStringLiteral("0000000002"));
    const auto total = panel().chLEITURAS->Total();
    const auto tag = panel().chLEITURAS->Tag();
    // The series has its full length even though the capture has run for only a few seconds.
    QCOMPARE(total.size(), std::size_t(vr52lq::CaptureSummary::kChartSeconds));
    // The third tag has stopped by now, so the newest entry holds the other two: about 40 + 20 =
    // 60 reads.
    QVERIFY(total.back() >= 50 && total.back() <= 80);
    QVERIFY(tag.back() >= 15 && tag.back() <= 25);

    // Every frame the reader sent is one read of its tag, as the log shows.
    f_.sim->StopMaster();
    // framesSent() may still grow until the line is idle, and the log has to catch up with it
    // before the capture stops, or the counts below would differ.
    QVERIFY(f_.sim->WaitUntilSent(std::chrono::seconds(5)));
    QTRY_COMPARE_WITH_TIMEOUT(logged("0000000001") + logged("0000000002") + logged("00000000C3"), f_.sim->framesSent(),
                              5000);
    stopCapture();
    for (const QString tagText : {"0000000001", "0000000002", "00000000C3"}) {
        const int reads = cell(tagText, TagSummaryModel::Reads).toInt();
        QCOMPARE(reads, logged(tagText));
        QCOMPARE(reads, f_.sim->framesOf(tagText.toStdString()));
    }

    // It stays after the capture and across tabs, until "Limpar" clears it with the log.
    form().PageControl1->setCurrentWidget(form().TabSheet1);
    form().PageControl1->setCurrentWidget(form().TabSheet2);
    QCOMPARE(view().rowCount(), 3);
    QCOMPARE(panel().chLEITURAS->TagName(), QStringLiteral("0000000002"));
    // One click has to empty the table, the log, the chart's selection and the totals together.
    panel().btLIMPA->click();
    QCOMPARE(view().rowCount(), 0);
    QVERIFY(form().Memo2->toPlainText().isEmpty());
    QVERIFY(panel().chLEITURAS->TagName().isEmpty());
    QVERIFY(panel().lbRESUMO->text().startsWith(U("Resumo da captura: 0 tags, 0 leituras")));
}

void CaptureSummaryPanelTest::badInputCountedApartNeverATag()
{
    startCapture(form().rbPROT1);
    // None of these three bytes is an STX, so they belong to no frame and make up the "3 bytes de
    // ruído".
    f_.sim->SendRaw({'A', 0x01, 0xFF});
    // Framed like a good tag, from STX to ETX, but with lower-case hex digits: it is logged, yet
    // counted as unreadable instead of getting a row.
    f_.sim->SendRaw({0x02, '0', '0', '0', '0', '0', '0', '0', '0', 'a', 'b', 0x0D, 0x0A, 0x03});
    // The good frames go last. Once both are in the log, the bad input before them has been read
    // too, and the capture can stop.
    f_.sim->StartMaster(0, "0012345678", 30, 2);
    QTRY_COMPARE_WITH_TIMEOUT(logged("0012345678"), 2, 10000);
    stopCapture();
    QCOMPARE(view().rowCount(), 1);
    QCOMPARE(cell("0012345678", TagSummaryModel::Reads).toInt(), 2);
    // Hexadecimal 12345678 is 305419896.
    QCOMPARE(cell("0012345678", TagSummaryModel::Decimal).toString(), QStringLiteral("305419896"));
    QVERIFY2(panel().lbRESUMO->text().contains(U("3 bytes de ruído, 1 com tag ilegível")),
             qPrintable(panel().lbRESUMO->text()));
    // The log still shows every frame, the one the summary could not read too.
    QVERIFY(logged("00000000ab") == 1);
}

void CaptureSummaryPanelTest::exportWritesTheSummaryAsCsv()
{
    startCapture(form().rbPROT1);
    f_.sim->StartMaster(0, "0012345678", 30, 3);
    QTRY_COMPARE_WITH_TIMEOUT(logged("0012345678"), 3, 10000);
    stopCapture();
    QTemporaryDir folder;
    // Chosen without an extension; the export appends ".csv", which is why the file is read back
    // under that name.
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("resumo"));
    // Stands in for the save dialog, which would otherwise wait for a user.
    ui_hooks::saveCsvFileName = [chosen] { return chosen; };
    panel().btCSV->click();
    QCOMPARE(f_.messages.size(), 1);
    QVERIFY(f_.messages[0].startsWith(U("Resumo exportado para ")));
    const auto lines = vr52lq::ReadTextLines((chosen + ".csv").toStdString());
    QCOMPARE(lines.size(), std::size_t(2 + 1 + 4));
    // The tag's row is the second line, after the heading: tag, decimal value, then the three
    // reads.
    QVERIFY(QString::fromStdString(lines[1]).startsWith(QStringLiteral("0012345678;305419896;3;")));

    // A file that cannot be written is said in the error box.
    ui_hooks::saveCsvFileName = [&folder] { return QDir(folder.path()).filePath(QStringLiteral("nenhuma/r.csv")); };
    // The directory "nenhuma" does not exist in the fresh temporary folder, so the file cannot be
    // created.
    panel().btCSV->click();
    QCOMPARE(f_.errors.size(), 1);
    QVERIFY2(f_.errors[0].contains(QStringLiteral("nenhuma/r.csv")), qPrintable(f_.errors[0]));
}

void CaptureSummaryPanelTest::theTabKeepsItsControlsAndTheSummaryFitsAtTheMinimumSize()
{
    form().PageControl1->setCurrentWidget(form().TabSheet2);
    for (const QSize size : {QSize(800, 600), form().minimumSize()}) {
        form().resize(size);
        // Lets the pending resize and layout events run, so that the geometry read below belongs
        // to the new size.
        QApplication::processEvents();
        QWidget* sheet = form().TabSheet2;
        // Mapped to the sheet, the three rectangles share one coordinate system whatever their
        // direct parents are.
        const QRect memo(form().Memo2->mapTo(sheet, QPoint(0, 0)), form().Memo2->size());
        const QRect bottom(form().Panel1->mapTo(sheet, QPoint(0, 0)), form().Panel1->size());
        const QRect summary(panel().mapTo(sheet, QPoint(0, 0)), panel().size());
        // The log on top, as wide as the tab; the summary between it and the panel.
        QCOMPARE(memo.left(), bottom.left());
        QCOMPARE(memo.width(), bottom.width());
        QVERIFY(memo.bottom() < summary.top() && summary.bottom() < bottom.top());
        QVERIFY2(memo.height() >= 100, qPrintable(QString::number(memo.height())));
        QVERIFY(panel().tvTAGS->height() >= 60 && panel().chLEITURAS->height() >= 90);
        QVERIFY(panel().chLEITURAS->width() >= 160);
    }
    // Qt enlarges a resize() below the minimum size, so 800 x 600 is really tested only if the
    // minimum is no larger.
    QVERIFY(form().minimumSize().width() <= 800 && form().minimumSize().height() <= 600);
}

QTEST_MAIN(CaptureSummaryPanelTest)
#include "capture_summary_panel_test.moc"
