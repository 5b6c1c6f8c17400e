// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts, chosen here alone: the windows' own and the application's.
//
// The windows' font: each window sets it on itself, so it stays as designed whatever the
// application font becomes later (a desktop's platform theme, a settings change). Every window
// text uses 8-point "MS Sans Serif" where it exists; elsewhere a metric-compatible sans-serif
// (Liberation Sans, Arimo, Arial, Nimbus Sans ...) at the designed size, so that each caption
// fits the control it was sized for; where none of them exists, the system's sans-serif, made
// smaller in quarter points until every fixed caption and every element name and mass text fits
// its control, measured in that font.
//
// The application font, for what is not in a window (the menus' drop-downs, message boxes): the
// same family at 8 points.
#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// Candidate families, best first: the design font and the metric-compatible ones.
const QStringList& preferredFontFamilies();
// The first of them the system has, or an empty string.
QString preferredFamily();
// The first preferred family the system has, otherwise the system's sans-serif, at the given
// size; weight normal.
QFont programFont(double pointSize = 8.0);

// Sets the application font: programFont() at 8 points. Call once the application exists.
void setApplicationFont();

// The windows' font for a text designed at `pointSize` (8 for every window text).
QFont windowFont(double pointSize = 8.0);

// Whether every text the windows show fits its control in `font` (8-point design size).
bool designTextsFit(const QFont& font);

} // namespace ui
