// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast between two colours for the widget tests, computed here from the sRGB definition,
// independently of the program's own helper.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace periodni_test {

inline double luminance(const QColor& c)
{
    auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

inline double contrast(const QColor& a, const QColor& b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace periodni_test
