#pragma once
#include <QAbstractTableModel>

#include <vector>

#include "monitor/frame_log.h"

// The monitor's lines as a table, one row per line of the frame log (the last
// 10,000), a column per field. Lines arrive in batches: a batch costs one
// removal at the top (once the log is full) and one insertion at the bottom,
// whatever its size.
class FrameTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Mark, Time, Gap, Direction, Head, Command, Length, DataHex, DataText, Checksum, Meaning, ColumnCount };

    explicit FrameTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Returns how many of the oldest rows gave way.
    int Append(std::vector<vr52lq::DecodedFrame> frames);
    void Clear();

    const vr52lq::FrameLog& Log() const { return log_; }
    // The line shown in `row`.
    const vr52lq::DecodedFrame& Line(int row) const;

private:
    QVariant text(const vr52lq::DecodedFrame& f, int column) const;

    vr52lq::FrameLog log_;
    // Lines at the start of the log that the view no longer shows, between
    // the removal of the oldest rows and the appending of the new ones.
    int hidden_ = 0;
};
