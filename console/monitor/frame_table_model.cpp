/*
 * Shows the frame log as a flat table, one row per frame with the oldest on top, and works out
 * text, colours and tooltips from the frame at each request. Rows are log positions shifted by
 * hidden_, which is nonzero just while Append trades old rows for new ones. Append and Clear
 * announce a change before touching log_ and close it afterwards, which the views need to keep
 * their rows in step.
 */
#include "frame_table_model.h"

#include <QBrush>
#include <QColor>

#include <string>

#include "monitor/frame_line.h"

using vr52lq::DecodedFrame;
using vr52lq::LinkDirection;

namespace {
const char* const kHeaders[FrameTableModel::ColumnCount] = {
    "", "Tempo (ms)", "Intervalo", "Sentido", "Cabeça", "Comando", "Tam.", "Dados", "Texto", "Soma", "Significado"};

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Terminal to reader in blue, reader to terminal in green, the failure of an
// exchange in red; a line with anything wrong on a pink ground.
QVariant foreground(const DecodedFrame& f)
{
    switch (f.direction) {
    case LinkDirection::Tx: return QBrush(QColor(0x0B, 0x3D, 0x91));
    case LinkDirection::Rx: return QBrush(QColor(0x1B, 0x5E, 0x20));
    default: return QBrush(QColor(0xB0, 0x00, 0x20));
    }
}
} // namespace

int FrameTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(log_.Size()) - hidden_;
}

int FrameTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Takes a row from 0 to rowCount() - 1 and does not check it here; with hidden_ at 3, row 0 is log
// entry 3.
const DecodedFrame& FrameTableModel::Line(int row) const
{
    return log_.At(static_cast<std::size_t>(row + hidden_));
}

QVariant FrameTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DecodedFrame& f = Line(index.row());
    switch (role) {
    case Qt::DisplayRole: return text(f, index.column());
    case Qt::ForegroundRole: return foreground(f);
    case Qt::BackgroundRole: return f.error ? QVariant(QBrush(QColor(0xFF, 0xD6, 0xD6))) : QVariant();
    case Qt::ToolTipRole:
        return f.bytes.empty() ? utf8(FrameLine(f)) : utf8(FrameLine(f) + "\nbytes: " + RawBytesText(f));
    case Qt::TextAlignmentRole:
        if (index.column() == Time || index.column() == Gap)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant FrameTableModel::text(const DecodedFrame& f, int column) const
{
    switch (column) {
    case Mark: return f.error ? QStringLiteral("!") : QString();
    case Time: return QString::number(f.ms);
    case Gap: return QStringLiteral("+%1").arg(f.gapMs);
    case Direction: return utf8(DirectionText(f));
    case Head: return utf8(HeadText(f));
    case Command: return utf8(CommandText(f));
    case Length: return utf8(LengthText(f));
    case DataHex: return utf8(DataHexText(f));
    case DataText: return utf8(DataReadableText(f));
    case Checksum: return utf8(ChecksumText(f));
    case Meaning: return utf8(f.meaning);
    default: return {};
    }
}

QVariant FrameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

// Returns how many rows left the top, which the panel's Drain subtracts from its scroll position.
int FrameTableModel::Append(std::vector<DecodedFrame> frames)
{
    if (frames.empty())
        return 0;
    const std::size_t capacity = vr52lq::FrameLog::kCapacity;
    if (frames.size() >= capacity) {
        // The batch alone fills the log: nothing shown now stays.
        const int shown = rowCount();
        beginResetModel();
        for (auto& f : frames)
            log_.Append(std::move(f));
        endResetModel();
        return shown;
    }
    // With a capacity of 10000, a log of 9998 lines and 5 new frames give an overflow of 3: rows 0
    // to 2 go, 9995 remain, and the new frames become rows 9995 to 9999.
    const std::size_t overflow = log_.Size() + frames.size() > capacity ? log_.Size() + frames.size() - capacity : 0;
    if (overflow > 0) {
        beginRemoveRows({}, 0, static_cast<int>(overflow) - 1);
        // The log still holds these frames; hiding them makes rowCount() drop now, as the removal
        // announced, before the appends below push them out.
        hidden_ = static_cast<int>(overflow);
        endRemoveRows();
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(frames.size()) - 1);
    for (auto& f : frames)
        log_.Append(std::move(f));
    // The hidden frames have left the log by now, so the offset must end too, or the table would
    // skip lines that are still kept.
    hidden_ = 0;
    endInsertRows();
    return static_cast<int>(overflow);
}

void FrameTableModel::Clear()
{
    beginResetModel();
    log_.Clear();
    hidden_ = 0;
    endResetModel();
}
