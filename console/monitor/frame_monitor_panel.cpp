#include "frame_monitor_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "file_dialogs.h"
#include "fixed_pitch_font.h"
#include "frame_table_model.h"
#include "monitor/frame_line.h"
#include "monitor_inbox.h"
#include "monitor_place.h"
#include "session_log_sink.h"
#include "widget_factory.h"
#include "window_services.h"

using vr52lq::DecodedFrame;

namespace {
// Lines that arrive within this many milliseconds are shown together.
constexpr int kBatchMs = 25;

constexpr int kWidth = 1280;
constexpr int kHeight = 380;
// The smallest it is made to stay off the terminal: the buttons, a few lines
// and the bytes of the selected one.
constexpr QSize kLeast(480, 180);
const char* const kPlaceKey = "monitor/geometry";

const int kColumnWidths[FrameTableModel::ColumnCount] = {16, 85, 70, 60, 100, 200, 50, 150, 90, 210, 200};
} // namespace

FrameMonitorPanel::FrameMonitorPanel(QWidget* parent)
    : QWidget(parent), inbox_(std::make_shared<console::MonitorInbox>()),
      model_(new FrameTableModel(this)), drainTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("FrameMonitor"));
    setWindowTitle(QStringLiteral("Monitor da linha - Terminal VR52LQ"));
    resize(kWidth, kHeight);
    BuildLayout();
    ShowCount();
    drainTimer_->setSingleShot(true);
    connect(drainTimer_, &QTimer::timeout, this, &FrameMonitorPanel::Drain);
    // The wake runs on the thread that moved the bytes: it only posts.
    inbox_->SetWake([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!drainTimer_->isActive())
                    drainTimer_->start(kBatchMs);
            },
            Qt::QueuedConnection);
    });
    console::ListenToLink(inbox_);
}

FrameMonitorPanel::~FrameMonitorPanel()
{
    if (placed_ && isVisible())
        RememberPlace();
    // No wake may post to this window once it is going.
    inbox_->SetWake(nullptr);
    console::StopListening(*inbox_);
}

void FrameMonitorPanel::BuildLayout()
{
    title_ = console::NewLabel(this, "lbLINHAS", "");
    btLIMPA = console::NewButton(this, "btLIMPA", "Limpar");
    btSALVA = console::NewButton(this, "btSALVA", "Salvar");
    btOCULTA = console::NewButton(this, "btOCULTA", "Ocultar (F12)");

    tvFRAMES = console::Named(new QTreeView(this), "tvFRAMES");
    tvFRAMES->setModel(model_);
    tvFRAMES->setRootIsDecorated(false);
    tvFRAMES->setItemsExpandable(false);
    tvFRAMES->setUniformRowHeights(true);
    tvFRAMES->setAllColumnsShowFocus(true);
    tvFRAMES->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tvFRAMES->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvFRAMES->setSelectionMode(QAbstractItemView::SingleSelection);
    tvFRAMES->header()->setStretchLastSection(true);
    for (int column = 0; column < FrameTableModel::ColumnCount; ++column)
        tvFRAMES->setColumnWidth(column, kColumnWidths[column]);
    const QFont fixed = console::FixedPitchFont();
    tvFRAMES->setFont(fixed);

    edBYTES = console::Named(new QLineEdit(this), "edBYTES");
    edBYTES->setReadOnly(true);
    edBYTES->setPlaceholderText(QStringLiteral("Selecione uma linha para ver os bytes do quadro"));
    edBYTES->setFont(fixed);

    auto* top = new QHBoxLayout;
    top->addWidget(title_);
    top->addStretch();
    top->addWidget(btLIMPA);
    top->addWidget(btSALVA);
    top->addWidget(btOCULTA);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(tvFRAMES);
    layout->addWidget(edBYTES);

    console::WindowServices::Connect(btLIMPA, [this] { LimparClick(); });
    console::WindowServices::Connect(btSALVA, [this] { SalvarClick(); });
    connect(btOCULTA, &QPushButton::clicked, this, &QWidget::hide);
    connect(tvFRAMES->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FrameMonitorPanel::ShowSelected);
    connect(model_, &QAbstractItemModel::modelReset, this, &FrameMonitorPanel::ShowSelected);
    QScrollBar* bar = tvFRAMES->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { following_ = value >= bar->maximum(); });
}

void FrameMonitorPanel::Drain()
{
    const bool follow = following_;
    std::vector<vr52lq::DecodedFrame> frames = inbox_->Take();
    if (console::window_log::On())
        for (const vr52lq::DecodedFrame& frame : frames)
            console::window_log::Line(QString::fromUtf8(vr52lq::FrameLine(frame)));
    const int removed = model_->Append(std::move(frames));
    ShowCount();
    if (follow)
        FollowNewest();
    else if (removed > 0) {
        // The oldest lines gave way: the lines the technician is reading stay put.
        QScrollBar* bar = tvFRAMES->verticalScrollBar();
        bar->setValue(bar->value() - removed);
        following_ = false;
    }
}

void FrameMonitorPanel::FollowNewest()
{
    if (isVisible())
        tvFRAMES->scrollToBottom();
}

// "9998 linhas"; once the oldest gave way, "as últimas 10000 de 25000 linhas".
void FrameMonitorPanel::ShowCount()
{
    const auto kept = static_cast<qulonglong>(model_->Log().Size());
    const auto appended = static_cast<qulonglong>(model_->Log().Appended());
    title_->setText(kept == appended ? QStringLiteral("%1 linhas").arg(kept)
                                     : QString::fromUtf8("as últimas %1 de %2 linhas").arg(kept).arg(appended));
}

// The first time, beside or below the terminal's window, off it when the
// screen has room.
void FrameMonitorPanel::Place()
{
    const QWidget* form = parentWidget();
    const QScreen* screen = form ? form->screen() : nullptr;
    if (!screen)
        return;
    // Before the first show the borders are not known yet; what is known is added.
    const QSize borders = frameGeometry().size() - size();
    const QRect place = console::MonitorPlace(form->frameGeometry(), screen->availableGeometry(),
                                              QSize(kWidth, kHeight) + borders,
                                              kLeast.expandedTo(minimumSizeHint()) + borders);
    resize(place.size() - borders);
    move(place.topLeft());
}

// Where the technician left it, in this run or an earlier one; false when
// that was never said. A place on a screen no longer there is brought back
// onto one.
bool FrameMonitorPanel::PlaceWhereLeft()
{
    const QSettings places(console::WindowPlacesFile(), QSettings::IniFormat);
    const QByteArray geometry = places.value(QLatin1String(kPlaceKey)).toByteArray();
    return !geometry.isEmpty() && restoreGeometry(geometry);
}

void FrameMonitorPanel::RememberPlace()
{
    QSettings places(console::WindowPlacesFile(), QSettings::IniFormat);
    places.setValue(QLatin1String(kPlaceKey), saveGeometry());
}

void FrameMonitorPanel::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        if (!PlaceWhereLeft())
            Place();
    }
    QWidget::showEvent(event);
    if (following_)
        QTimer::singleShot(0, this, &FrameMonitorPanel::FollowNewest);
}

void FrameMonitorPanel::hideEvent(QHideEvent* event)
{
    if (placed_)
        RememberPlace();
    QWidget::hideEvent(event);
}

void FrameMonitorPanel::ShowSelected()
{
    const QModelIndex current = tvFRAMES->currentIndex();
    if (!current.isValid()) {
        edBYTES->clear();
        return;
    }
    const DecodedFrame& f = model_->Line(current.row());
    const std::string raw = f.bytes.empty() ? "" : "   bytes: " + vr52lq::RawBytesText(f);
    edBYTES->setText(QString::fromUtf8(vr52lq::FrameLine(f) + raw));
    edBYTES->setCursorPosition(0);
}

void FrameMonitorPanel::LimparClick()
{
    model_->Clear();
    ShowCount();
    following_ = true;
}

// The log as the core writes it: Windows-1252 with CR LF, whole or not at all.
void FrameMonitorPanel::SalvarClick()
{
    const auto chosen = console::ChooseSaveName();
    if (!chosen)
        return;
    model_->Log().Save(console::LocalPath(console::WithTxtExtension(*chosen)));
}
