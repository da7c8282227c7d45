// Fonts for Qt: Tahoma from Wine's font files when the system has none, and the toolkit's
// fonts (name, character height in pixels) as QFonts.
#pragma once

#include <QFont>
#include <QString>

#include "toolkit/types.h"

namespace duduziv::qt {

// Makes Tahoma known to Qt from the usual places of Wine's fonts, unless it is known already.
// Returns the family that stands for "Tahoma" (a sans font when there is no Tahoma at all).
QString register_fonts();

// The family used for a font name of the layouts ("MS Sans Serif" is drawn with Tahoma).
QString family_for(const std::string& name);

QFont to_qfont(const TFont& font);

// A line of text as the layouts measure it: the font's full ascent and descent from its Windows
// metrics (usWinAscent, usWinDescent), which take in the accents of capitals such as Ё and Й
// that the typographic metrics Qt goes by leave out.
struct LineMetrics {
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};
LineMetrics line_metrics(const QFont& font);

}  // namespace duduziv::qt
