#include "monitor_place.h"

#include <algorithm>

#include "window_settings.h"

namespace console {
namespace {

enum class Side { Below, Right, Above, Left };

// The free part of the screen on one side of the terminal (empty when the
// terminal reaches the screen's edge there).
QRect freeBand(Side side, const QRect& terminal, const QRect& screen)
{
    switch (side) {
    case Side::Below:
        return QRect(QPoint(screen.left(), terminal.bottom() + 1), screen.bottomRight());
    case Side::Above:
        return QRect(screen.topLeft(), QPoint(screen.right(), terminal.top() - 1));
    case Side::Right:
        return QRect(QPoint(terminal.right() + 1, screen.top()), screen.bottomRight());
    case Side::Left:
        return QRect(screen.topLeft(), QPoint(terminal.left() - 1, screen.bottom()));
    }
    return {};
}

int clampedStart(int wantedStart, int length, int low, int high)
{
    return std::clamp(wantedStart, low, std::max(low, high - length + 1));
}

// A window of `size` in `band`, against the terminal's side and lined up with
// its edge as far as the band allows.
QRect inBand(Side side, const QRect& band, const QRect& terminal, const QSize& size)
{
    QRect place(QPoint(0, 0), size);
    if (side == Side::Below || side == Side::Above) {
        place.moveLeft(clampedStart(terminal.left(), size.width(), band.left(), band.right()));
        place.moveTop(side == Side::Below ? band.top() : band.bottom() - size.height() + 1);
    } else {
        place.moveTop(clampedStart(terminal.top(), size.height(), band.top(), band.bottom()));
        place.moveLeft(side == Side::Right ? band.left() : band.right() - size.width() + 1);
    }
    return place;
}

} // namespace

QRect MonitorPlace(const QRect& terminal, const QRect& screen, const QSize& wanted, const QSize& least)
{
    const QSize full = wanted.boundedTo(screen.size());
    QRect roomiest;
    for (const Side side : {Side::Below, Side::Right, Side::Above, Side::Left}) {
        const QRect band = freeBand(side, terminal, screen).intersected(screen);
        if (!band.isValid())
            continue;
        const QSize size = full.boundedTo(band.size());
        if (size == full)
            return inBand(side, band, terminal, size);
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        if (size.width() >= least.width() && size.height() >= least.height()
            && area(size) > area(roomiest.size()))
            roomiest = inBand(side, band, terminal, size);
    }
    if (roomiest.isValid())
        return roomiest;
    // No side has room: below the terminal as far as the screen allows.
    QRect over(QPoint(0, 0), full);
    over.moveLeft(clampedStart(terminal.left(), full.width(), screen.left(), screen.right()));
    over.moveTop(clampedStart(terminal.bottom() + 1, full.height(), screen.top(), screen.bottom()));
    return over;
}

QString WindowPlacesFile()
{
    return WindowSettingsFile();
}

} // namespace console
