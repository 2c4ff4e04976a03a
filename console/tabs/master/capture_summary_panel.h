#pragma once
#include <QWidget>

#include <cstdint>
#include <string>

#include "capture/capture_recorder.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;
class ReadRateChart;
class TagSummaryModel;

namespace console {
class WindowServices;
}

// Beside the capture log: which tags the reader reported, how often, and the
// read rate over the last minute. The capture hands every read to its
// recorder (the tool's, without a file); the table
// and the chart are redrawn a few times a second, never per frame, so a
// reader at the line's full rate does not hold the window. It stays as the
// capture left it after "Finalizar Captura" until "Limpar" or the next start.
class CaptureSummaryPanel : public QWidget {
    Q_OBJECT
public:
    CaptureSummaryPanel(QWidget* parent, QPlainTextEdit* log, console::WindowServices& window);

    QLabel* lbRESUMO = nullptr;     // tags, reads, rate; the bad input on a line of its own
    QTableView* tvTAGS = nullptr;   // one row a tag, sortable
    QPushButton* btLIMPA = nullptr; // "Limpar": the summary and the log
    QPushButton* btCSV = nullptr;   // "Exportar CSV"
    ReadRateChart* chLEITURAS = nullptr;

    // What the capture reports; its reads go to Recorder().
    void CaptureStarted();
    void CaptureEnded();
    vr52lq::CaptureRecorder& Recorder() { return recorder_; }

    void LimparClick();
    void ExportarCsvClick();
    // Redraws the table and the chart from the summary now.
    void Refresh();

    const vr52lq::CaptureSummary& Summary() const { return recorder_.Summary(); }

private:
    void BuildLayout();
    std::string SelectedTag() const;
    void RefreshChart();

    QPlainTextEdit* log_;
    console::WindowServices& window_;
    vr52lq::CaptureRecorder recorder_;
    TagSummaryModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTimer* refresh_ = nullptr;
};
