// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' own font. Each window sets it on itself, so it stays as designed whatever the
// application font becomes later (a desktop's platform theme, a settings change).
//
// The design font or a metric-compatible family at the designed size where the system has one;
// otherwise the system's sans-serif, made smaller in quarter points until every fixed caption and
// every element name and mass text fits its control, measured in that font.
#pragma once

#include <QFont>

namespace ui {

// The windows' font for a text designed at `pointSize` (8 for every window text).
QFont windowFont(double pointSize = 8.0);

// Whether every text the windows show fits its control in `font` (8-point design size).
bool designTextsFit(const QFont& font);

} // namespace ui
