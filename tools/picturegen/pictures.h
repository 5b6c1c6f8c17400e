// SPDX-License-Identifier: GPL-3.0-or-later
// The program's three pictures, drawn with the Canvas primitives: the main window's background,
// the About window's microscope and the program icon. Each comes with the palette its file uses.
#pragma once

#include "picturefmt.h"
#include "scaled_canvas.h"

#include <array>
#include <cstdint>

namespace picturegen {

// The background's own six colours, in palette order.
inline constexpr std::array<picturefmt::Rgb, 6> kBackgroundPalette = {{
    {0, 128, 0},     // ground
    {128, 128, 64},  // olive
    {128, 128, 128}, // grey
    {0, 0, 0},       // black
    {192, 192, 192}, // light grey
    {255, 255, 255}, // white
}};

// Each picture is drawn at `scale` times its natural size (1 for the natural size itself).

// 612 x 370: the microscope at the left edge and, mirrored, at the right edge.
ScaledCanvas drawBackground(int scale);

// 133 x 183 in the standard 16-colour palette, on the green of the About window.
ScaledCanvas drawAbout(int scale);

// The icon's canvas index for "nothing drawn here"; it becomes the icon's AND mask.
inline constexpr std::uint8_t kTransparent = 16;

// 32 x 32 in the standard 16-colour palette, kTransparent around the microscope.
ScaledCanvas drawIcon(int scale);

} // namespace picturegen
