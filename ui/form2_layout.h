// SPDX-License-Identifier: GPL-3.0-or-later
// The About window's layout as data, in twips.
#pragma once

#include "colours.h"
#include "twips.h"

namespace ui::form2 {

inline constexpr int kClientWidth = 4740;
inline constexpr int kClientHeight = 3270;

inline constexpr TwipRect kImage1 = {240, 240, 1995, 2745};
inline constexpr TwipRect kLabel1 = {2400, 120, 2175, 1095};
inline constexpr TwipRect kLabel2 = {2400, 1440, 2175, 975};
inline constexpr TwipRect kCommand1 = {2400, 2520, 2055, 495};

static_assert(wholePixels(kClientWidth) && wholePixels(kClientHeight) && wholePixels(kImage1) &&
                  wholePixels(kLabel1) && wholePixels(kLabel2) && wholePixels(kCommand1),
              "every place is a whole number of pixels (a multiple of 15 twips)");

// The credit lines' font size; the button keeps the program's default font.
inline constexpr double kCreditPointSize = 13.5;
// The credits' captions, exactly as the window carries them.
inline constexpr const char* kLabel1Caption = "";
inline constexpr const char* kLabel2Caption = "";
inline constexpr const char* kCommand1Caption = "Okay";

} // namespace ui::form2
