#pragma once
#include <QAbstractTableModel>

#include <vector>

#include "capture/capture_summary.h"

// The capture summary's tags as a table, one row per tag in the order first
// seen (a sort proxy orders the view). Rows are refreshed from the summary a
// few times a second, not per frame: a refresh inserts the new tags at the
// end and marks the others changed, so the selection stays on its tag.
class TagSummaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What tells most at a glance first: the table is often narrower than
    // all its columns.
    enum Column { Tag, Reads, PerSecond, SecondsAgo, LastSeen, FirstSeen, Decimal, Head, Tail, ColumnCount };
    // The role that sorts: numbers as numbers, times as times.
    static constexpr int kSortRole = Qt::UserRole;

    explicit TagSummaryModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Refresh(std::vector<vr52lq::TagReads> rows);
    void Clear();
    // The tag of a row (Windows-1252), for the chart.
    const std::string& TagOf(int row) const { return rows_[static_cast<std::size_t>(row)].tag; }

    // Seconds since a tag's latest read from which its row fades, and by
    // which it has faded all the way.
    static constexpr double kFadeFrom = 3.0;
    static constexpr double kFadedAt = 15.0;

private:
    QVariant text(const vr52lq::TagReads& row, int column) const;
    QVariant sortKey(const vr52lq::TagReads& row, int column) const;

    std::vector<vr52lq::TagReads> rows_;
};
