#pragma once
#include <QRect>
#include <QSize>
#include <QString>

namespace console {

// Where the frame monitor's window goes the first time it opens, in the
// screen's coordinates: below the terminal's window, else to its right,
// above it or to its left, so that it covers none of the terminal. It keeps
// `wanted` when a side has that much room, else takes the side with the most
// room, made smaller but never below `least`. Only when no side has room for
// `least` does it lie over the terminal, at the bottom of the screen.
// `terminal` and the result are frame rectangles, borders included.
QRect MonitorPlace(const QRect& terminal, const QRect& screen, const QSize& wanted, const QSize& least);

// Where the window keeps its own places between runs: WindowSettingsFile.
QString WindowPlacesFile();

} // namespace console
