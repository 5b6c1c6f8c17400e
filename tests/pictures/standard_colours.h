// SPDX-License-Identifier: GPL-3.0-or-later
// The colours the picture tests expect, written out here rather than taken from the generator.
#pragma once

#include "picture_reader.h"

#include <array>

namespace pictures {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kOlive{128, 128, 0};
inline constexpr Rgb kPaleOlive{128, 128, 64};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kLightGrey{192, 192, 192};
inline constexpr Rgb kWhite{255, 255, 255};

// The standard 16-colour palette in its usual order.
inline constexpr std::array<Rgb, 16> kStandard16 = {{
    kBlack,
    {128, 0, 0},
    kGreen,
    kOlive,
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    kLightGrey,
    kGrey,
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    kWhite,
}};

} // namespace pictures
