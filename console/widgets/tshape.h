#pragma once
#include <QColor>
#include <QWidget>

// A small filled circle: the activity indicator of the capture and polling loops.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QColor fill, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};
