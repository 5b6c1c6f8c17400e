// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own colours, shared by both windows: the green ground of its pictures, the
// grey of the value labels and the yellow of the stair line and the panel's caption.
//
// Text on these fixed colours takes the system's button-text colour, as the windows were designed
// for; where a colour scheme makes that illegible on them (light text of a dark scheme on the
// grey), it takes black or white instead, whichever reads better.
#pragma once

#include <QColor>

namespace ui {

inline constexpr QColor kGreen{0, 128, 0};
inline constexpr QColor kGrey{192, 192, 192};
inline constexpr QColor kYellow{255, 255, 0};

// The least contrast a text keeps against the fixed colour it is drawn on.
inline constexpr double kMinimumTextContrast = 4.0;

// Contrast ratio of two colours, 1 (none) to 21 (black on white), from their relative luminance
// in sRGB.
double contrastRatio(const QColor& a, const QColor& b);

// `preferred` where it keeps kMinimumTextContrast against `background`, otherwise black or white,
// whichever contrasts more.
QColor legibleTextColour(const QColor& background, const QColor& preferred);

} // namespace ui
