#pragma once
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;
class FrameTableModel;

namespace console {
class MonitorInbox;
}

// The frame monitor's window: every block on the line, decoded, one row per
// frame, the last 10,000 kept. It hears the line from the moment it is built,
// shown or not, so that opening it after a failure shows what led to it.
// It opens where the technician last left it (kept between runs), and the
// first time beside or below the terminal's window (MonitorPlace).
class FrameMonitorPanel : public QWidget {
    Q_OBJECT
public:
    explicit FrameMonitorPanel(QWidget* parent = nullptr);
    ~FrameMonitorPanel() override;

    QTreeView* tvFRAMES = nullptr;  // the lines
    QLineEdit* edBYTES = nullptr;   // the selected line and its bytes
    QPushButton* btLIMPA = nullptr; // "Limpar"
    QPushButton* btSALVA = nullptr; // "Salvar"
    QPushButton* btOCULTA = nullptr; // "Ocultar (F12)"

    FrameTableModel& Model() { return *model_; }

    void LimparClick();
    void SalvarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildLayout();
    void Drain();
    void ShowSelected();
    void FollowNewest();
    void ShowCount();
    void Place();
    bool PlaceWhereLeft();
    void RememberPlace();

    std::shared_ptr<console::MonitorInbox> inbox_;
    FrameTableModel* model_ = nullptr;
    QTimer* drainTimer_ = nullptr;
    QLabel* title_ = nullptr;
    // The view stays on the newest line until the technician scrolls up.
    bool following_ = true;
    bool placed_ = false;
};
