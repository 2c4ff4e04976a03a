#include "fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace console {

bool AdvancesEvenly(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

QFont FixedPitchFont(int points)
{
    // No style hint and no fixed-pitch request: either lets the font matcher
    // put another family in place of the one asked for, and the font
    // measured here would not be the one drawn.
    const QFont system(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), points);
    for (const QFont& font : {QFont(QStringLiteral("Courier New"), points), system})
        if (AdvancesEvenly(font))
            return font;
    // The families that say they are fixed, then every other.
    const QStringList families = QFontDatabase::families();
    for (const bool flagged : {true, false})
        for (const QString& family : families)
            if (QFontDatabase::isFixedPitch(family) == flagged)
                if (const QFont font(family, points); AdvancesEvenly(font))
                    return font;
    return system; // a machine without a fixed font: the system's own choice
}

} // namespace console
