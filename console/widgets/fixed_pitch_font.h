#pragma once
#include <QFont>

// The font of the logs, whose answer bytes and frames line up in columns
// only when every character takes the same width.
namespace console {

// "Courier New" at `points` (-1: the application's size) where the machine has it (every Windows PC), or
// else the first font found whose characters all advance alike: the
// system's fixed font, then any other. Neither a family's name nor its
// fixed-pitch flag is taken on trust: the font matcher may put a
// proportional substitute behind a name, and some fixed fonts lack the flag,
// so each candidate is measured as it would be drawn.
QFont FixedPitchFont(int points = -1);

// Whether "i" and "W" advance alike in `font`, as drawn on this machine.
bool AdvancesEvenly(const QFont& font);

} // namespace console
