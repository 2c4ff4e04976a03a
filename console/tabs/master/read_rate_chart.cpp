/*
 * Paints two series of reads per second on one shared scale: the total as a filled line and the
 * selected tag over it. SetSeries stores the data and asks for a repaint; paintEvent then works
 * out everything else afresh from the stored series and the widget's size. It picks a round scale
 * top, lays out the plot area around the labels, and turns counts into points with pointsOf. An
 * empty tag name, not an empty series, is what hides the tag.
 */
#include "read_rate_chart.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace {
const QColor kTotalColor(30, 100, 200);
const QColor kTagColor(230, 120, 0);

// A round top for the scale: 5, 10, 20, 50, 100, 200 ...
uint32_t scaleTop(uint32_t highest)
{
    // For 37 the first round (5, 10, 20) is too low and the second starts with 50, which is
    // returned. A highest of 0 gives 5, so the result is not zero even without reads; pointsOf
    // divides by it.
    for (uint32_t step = 1;; step *= 10)
        for (uint32_t m : {5u, 10u, 20u})
            if (m * step >= highest)
                return m * step;
}

QPolygonF pointsOf(const std::vector<uint32_t>& values, const QRectF& area, uint32_t top)
{
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(values.size()) + 2);
    // 60 values have 59 gaps, so the first lands on the left edge and the last on the right. A
    // single value gets step 0, which avoids a division by zero.
    const double step = values.size() > 1 ? area.width() / static_cast<double>(values.size() - 1) : 0;
    // Screen y grows downwards, so the height is taken off the bottom: 25 of 50 in an area 100
    // high lies 50 above it. The height is a floating-point number and multiplies first, so the
    // division keeps its fraction.
    for (std::size_t i = 0; i < values.size(); ++i)
        points << QPointF(area.left() + step * static_cast<double>(i), area.bottom() - area.height() * values[i] / top);
    return points;
}
} // namespace

ReadRateChart::ReadRateChart(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget; its fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral("Leituras por segundo no último minuto"));
}

void ReadRateChart::SetSeries(std::vector<uint32_t> total, std::vector<uint32_t> tag, const QString& tagName)
{
    total_ = std::move(total);
    tag_ = std::move(tag);
    tagName_ = tagName;
    // Queues a repaint instead of painting now, so several calls in a row can end in one.
    update();
}

QSize ReadRateChart::minimumSizeHint() const
{
    return {160, 90};
}

QSize ReadRateChart::sizeHint() const
{
    return {320, 180};
}

void ReadRateChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();

    // Only the total sets the scale, and the tag is drawn to the same one so that the two can be
    // compared. A tag count above the scale top would run out of the frame.
    uint32_t highest = 0;
    for (uint32_t v : total_)
        highest = std::max(highest, v);
    const uint32_t top = scaleTop(highest);
    const QString topText = QString::number(top);
    const QRectF area(metrics.horizontalAdvance(topText) + 8, line + 4,
                      width() - metrics.horizontalAdvance(topText) - 16, height() - 2 * line - 10);

    // Grid, scale and time axis.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
    painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(0, area.top() - line / 2.0, area.left() - 4, line), Qt::AlignRight, topText);
    painter.drawText(QRectF(0, area.bottom() - line / 2.0, area.left() - 4, line), Qt::AlignRight, QStringLiteral("0"));
    painter.drawText(QRectF(area.left(), area.bottom() + 2, area.width(), line), Qt::AlignLeft,
                     QStringLiteral("-60 s"));
    painter.drawText(QRectF(area.left(), area.bottom() + 2, area.width(), line), Qt::AlignHCenter,
                     QStringLiteral("-30 s"));
    painter.drawText(QRectF(area.left(), area.bottom() + 2, area.width(), line), Qt::AlignRight,
                     QStringLiteral("agora"));

    // The total, filled beneath, and the selected tag over it. Only the lines
    // are smoothed: a smoothed fill costs a software-drawn window several
    // milliseconds a repaint.
    const QPolygonF total = pointsOf(total_, area, top);
    if (!total.isEmpty()) {
        QPolygonF filled = total;
        // The line runs left to right, so the right corner has to come first; the other order
        // would make the outline cross itself.
        filled << area.bottomRight() << area.bottomLeft();
        QColor fill = kTotalColor;
        fill.setAlpha(50);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(filled);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kTotalColor, 1.5));
        painter.drawPolyline(total);
    }
    if (!tagName_.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kTagColor, 2));
        painter.drawPolyline(pointsOf(tag_, area, top));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Legend on the top line.
    painter.setPen(kTotalColor);
    const QString totalText = QStringLiteral("Leituras/s: todos");
    painter.drawText(QPointF(area.left(), line - 2), totalText);
    if (!tagName_.isEmpty()) {
        painter.setPen(kTagColor);
        // Placed by the measured width of the first text, so the tag name follows it in any font.
        painter.drawText(QPointF(area.left() + metrics.horizontalAdvance(totalText) + 12, line - 2), tagName_);
    }
}
