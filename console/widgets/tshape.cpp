/*
 * Paints a fixed-size circle with a black outline and the fill colour given at construction.
 */
#include "tshape.h"

#include <QPainter>

TShape::TShape(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill)
{
    setFixedSize(sizeHint());
}

QSize TShape::sizeHint() const
{
    return {18, 18};
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(fill_);
    // Inset by one pixel so that the outline is not cut off at the widget's edge.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
