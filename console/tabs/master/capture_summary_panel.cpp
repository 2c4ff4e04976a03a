/*
 * Shows what the recorder has counted as a title, a sortable table and a rate chart. Reads reach
 * the recorder from outside; the panel itself only polls the summary, on a timer that runs between
 * CaptureStarted and CaptureEnded, and redraws everything from it in Refresh. The table model sits
 * behind a sorting proxy, so a selected row has to be mapped back before its tag is looked up.
 * Selecting a row redraws the chart alone.
 */
#include "capture_summary_panel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "capture/capture_csv.h"
#include "capture/capture_summary_lines.h"
#include "read_rate_chart.h"
#include "tag_summary_model.h"
#include "text_edge.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"

using console::Named;
using vr52lq::CaptureTime;

namespace {
// Often enough to look live, seldom enough that a table of many tags costs
// the window nothing it would notice.
constexpr int kRefreshMs = 500;
} // namespace

// The timer is created but not started, since nothing changes before a capture. The closing
// Refresh fills the title and the chart for the empty summary.
CaptureSummaryPanel::CaptureSummaryPanel(QWidget* parent, QPlainTextEdit* log, console::WindowServices& window)
    : QWidget(parent), log_(log), window_(window)
{
    setObjectName(QStringLiteral("pnRESUMO"));
    BuildLayout();
    refresh_ = new QTimer(this);
    refresh_->setInterval(kRefreshMs);
    connect(refresh_, &QTimer::timeout, this, &CaptureSummaryPanel::Refresh);
    Refresh();
}

void CaptureSummaryPanel::BuildLayout()
{
    lbRESUMO = Named(new QLabel(this), "lbRESUMO");
    lbRESUMO->setWordWrap(true);
    lbRESUMO->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btLIMPA = console::NewButton(this, "btLIMPA", "Limpar");
    btCSV = console::NewButton(this, "btCSV", "Exportar CSV");

    model_ = new TagSummaryModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(TagSummaryModel::kSortRole);
    // Keeps the rows in order as the counts change, without another click on a header.
    sorted_->setDynamicSortFilter(true);
    tvTAGS = Named(new QTableView(this), "tvTAGS");
    tvTAGS->setModel(sorted_);
    tvTAGS->setSortingEnabled(true);
    tvTAGS->sortByColumn(TagSummaryModel::Reads, Qt::DescendingOrder);
    tvTAGS->setSelectionBehavior(QAbstractItemView::SelectRows);
    // SelectedTag takes the first selected row, and the chart has room for one tag's series only.
    tvTAGS->setSelectionMode(QAbstractItemView::SingleSelection);
    tvTAGS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvTAGS->verticalHeader()->hide();
    tvTAGS->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    tvTAGS->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvTAGS->horizontalHeader()->setStretchLastSection(true);
    tvTAGS->setMinimumSize(120, 60);

    chLEITURAS = Named(new ReadRateChart(this), "chLEITURAS");

    auto* top = new QHBoxLayout;
    top->addWidget(lbRESUMO, 1);
    top->addWidget(btLIMPA, 0, Qt::AlignTop);
    top->addWidget(btCSV, 0, Qt::AlignTop);
    auto* sides = Named(new QSplitter(Qt::Horizontal, this), "Splitter2");
    sides->setChildrenCollapsible(false);
    sides->addWidget(tvTAGS);
    sides->addWidget(chLEITURAS);
    sides->setStretchFactor(0, 2);
    sides->setStretchFactor(1, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(top);
    page->addWidget(sides, 1);

    console::WindowServices::Connect(btLIMPA, [this] { LimparClick(); });
    console::WindowServices::Connect(btCSV, [this] { ExportarCsvClick(); });
    // Must come after setModel, which gives the view a new selection model; a connection made to
    // an earlier one would never fire for this table.
    connect(tvTAGS->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { RefreshChart(); });
}

void CaptureSummaryPanel::CaptureStarted()
{
    recorder_.Start(CaptureTime::Now());
    model_->Clear();
    refresh_->start();
    // Draws the emptied summary at once instead of leaving the old title and chart up for the
    // first 500 ms.
    Refresh();
}

void CaptureSummaryPanel::CaptureEnded()
{
    recorder_.Stop(CaptureTime::Now());
    refresh_->stop();
    // The last timer tick may be up to half a second old, so this brings in the reads that came
    // after it. It follows Stop so that the final picture is that of the ended capture.
    Refresh();
}

// The refresh timer is left as it is, so clearing during a capture does not stop the table from
// being updated.
void CaptureSummaryPanel::LimparClick()
{
    recorder_.Clear(CaptureTime::Now());
    model_->Clear();
    log_->clear();
    Refresh();
}

void CaptureSummaryPanel::ExportarCsvClick()
{
    QString path = ui_hooks::saveCsvFileName();
    if (path.isEmpty())
        return;
    // Only a name without a suffix gets one: "resumo" becomes "resumo.csv", while "resumo.txt"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // The core takes paths as UTF-8; a FileError goes on to the window's error box.
    vr52lq::ExportCaptureSummaryCsv(path.toUtf8().toStdString(), Summary(), CaptureTime::Now());
    window_.ShowMessage(QStringLiteral("Resumo exportado para %1").arg(path));
}

void CaptureSummaryPanel::Refresh()
{
    // One instant serves both the rows and the title, so their figures belong to the same moment.
    const CaptureTime now = CaptureTime::Now();
    model_->Refresh(Summary().Rows(now));
    lbRESUMO->setText(QString::fromStdString(vr52lq::CaptureSummaryTitle(Summary(), now)) + QLatin1Char('\n') +
                      QString::fromStdString(vr52lq::BadInputLine(Summary().Bad())));
    // Called outright because new reads change the chart even when the selection, whose signal
    // also redraws it, stays the same.
    RefreshChart();
}

std::string CaptureSummaryPanel::SelectedTag() const
{
    const QModelIndexList rows = tvTAGS->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    // The view's row is a position in the sorted order: the top row may be, say, row 5 of the
    // model. Without mapToSource the chart would follow another tag.
    return model_->TagOf(sorted_->mapToSource(rows.first()).row());
}

void CaptureSummaryPanel::RefreshChart()
{
    const CaptureTime now = CaptureTime::Now();
    const std::string tag = SelectedTag();
    // Both series are taken at the same `now` so that they line up. With no row selected the
    // second one is left empty, as asking with the empty tag would only repeat the first.
    chLEITURAS->SetSeries(Summary().Chart({}, now), tag.empty() ? std::vector<uint32_t>{} : Summary().Chart(tag, now),
                          console::FromWin1252(tag));
}
