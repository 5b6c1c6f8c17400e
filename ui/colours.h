// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own colours, shared by both windows: the green ground of its pictures, the
// grey of the value labels and the yellow of the stair line and the panel's caption.
#pragma once

#include <QColor>

namespace ui {

inline constexpr QColor kGreen{0, 128, 0};
inline constexpr QColor kGrey{192, 192, 192};
inline constexpr QColor kYellow{255, 255, 0};

} // namespace ui
