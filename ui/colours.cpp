// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

double relativeLuminance(const QColor& colour)
{
    // The weights below apply to linear light, so the sRGB curve is undone first: 0.5 becomes
    // about 0.21.
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Lighter over darker, so the arguments' order does not matter; the 0.05 keeps black from
    // dividing by zero: 1.05 / 0.05 = 21 against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleTextColour(const QColor& background, const QColor& preferred)
{
    if (contrastRatio(preferred, background) >= kMinimumTextContrast) {
        return preferred;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On kGreen black reaches about 4.1 and white 5.1, so white is taken; a tie goes to black.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace ui
