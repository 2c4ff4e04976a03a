#include "tag_summary_model.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <algorithm>

#include "capture/capture_summary_lines.h"
#include "text_edge.h"

namespace {
// Indexed by Column, so the order must follow the enum; a column added there without a header here
// would leave a null pointer at the end.
const char* const kHeaders[TagSummaryModel::ColumnCount] = {
    "Tag", "Leituras", "Por segundo", "Há (s)", "Última", "Primeira", "Decimal", "Cabeçalho", "Final"};

qint64 msSinceEpoch(std::chrono::system_clock::time_point when)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// How far a row has faded: 0 for a tag read just now, 1 for one long gone.
double fadeOf(double secondsAgo)
{
    // The span is 15 - 3 = 12 seconds, so a tag read 9 seconds ago gives (9 - 3) / 12 = 0.5; the
    // clamp holds 1 second at 0 and 60 seconds at 1.
    const double span = TagSummaryModel::kFadedAt - TagSummaryModel::kFadeFrom;
    return std::clamp((secondsAgo - TagSummaryModel::kFadeFrom) / span, 0.0, 1.0);
}

QColor faded(double fade)
{
    // The palette is read at each call, so a changed theme is followed at the next repaint.
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    // Never all the way to the ground: a faded row stays legible.
    const double mix = 0.7 * fade;
    return QColor::fromRgbF(static_cast<float>(text.redF() + (base.redF() - text.redF()) * mix),
                            static_cast<float>(text.greenF() + (base.greenF() - text.greenF()) * mix),
                            static_cast<float>(text.blueF() + (base.blueF() - text.blueF()) * mix));
}
} // namespace

int TagSummaryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TagSummaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TagSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

QVariant TagSummaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const vr52lq::TagReads& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return text(row, index.column());
    case kSortRole: return sortKey(row, index.column());
    // An empty variant leaves the colour of a fresh row to the view.
    case Qt::ForegroundRole: return fadeOf(row.secondsAgo) > 0 ? QVariant(faded(fadeOf(row.secondsAgo))) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == Tag || index.column() >= Head ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant TagSummaryModel::text(const vr52lq::TagReads& row, int column) const
{
    switch (column) {
    case Tag: return console::FromWin1252(row.tag);
    case Decimal: return QString::number(row.value);
    case Reads: return QString::number(row.reads);
    case PerSecond: return QString::fromStdString(vr52lq::OneDecimal(row.perSecond));
    case FirstSeen: return QString::fromStdString(vr52lq::TimeOfDay(row.firstSeen));
    case LastSeen: return QString::fromStdString(vr52lq::TimeOfDay(row.lastSeen));
    case SecondsAgo: return QString::fromStdString(vr52lq::OneDecimal(row.secondsAgo));
    case Head: return console::FromWin1252(row.head);
    case Tail: return console::FromWin1252(row.tail);
    default: return {};
    }
}

QVariant TagSummaryModel::sortKey(const vr52lq::TagReads& row, int column) const
{
    switch (column) {
    case Decimal: return row.value;
    case Reads: return static_cast<qulonglong>(row.reads);
    case PerSecond: return row.perSecond;
    // Milliseconds since the epoch keep their order across midnight, when 00:05 comes after 23:55.
    case FirstSeen: return msSinceEpoch(row.firstSeen);
    case LastSeen: return msSinceEpoch(row.lastSeen);
    case SecondsAgo: return row.secondsAgo;
    default: return text(row, column);
    }
}

void TagSummaryModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Between two clears the summary only adds tags, always at the end.
void TagSummaryModel::Refresh(std::vector<vr52lq::TagReads> rows)
{
    // A shorter list cannot be the old one with tags added, so row numbers no longer name the same
    // tags and the views must start over.
    if (rows.size() < rows_.size()) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    const auto known = static_cast<int>(rows_.size());
    const auto now = static_cast<int>(rows.size());
    // Qt wants the new rows announced before they exist: with 5 known and 8 now, rows 5 to 7.
    if (now > known)
        beginInsertRows({}, known, now - 1);
    rows_ = std::move(rows);
    if (now > known)
        endInsertRows();
    // Only the rows that were there before need this; views read the inserted ones anyway.
    if (known > 0)
        emit dataChanged(index(0, 0), index(known - 1, ColumnCount - 1));
}
