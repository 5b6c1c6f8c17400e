// SPDX-License-Identifier: GPL-3.0-or-later
// Window places and sizes are kept in twips, 1/1440 inch, as the layout tables give them; 15 twips
// make one logical pixel. Converting in this one place keeps the proportions under Qt's high-DPI
// scaling.
#pragma once

#include <QRect>
#include <QSize>

namespace ui {

inline constexpr int kTwipsPerPixel = 15;

struct TwipRect {
    int left, top, width, height;
};

// Every place in the layout tables is a whole number of pixels (the tables check it at compile
// time): toPixels() would silently drop a remainder, and a place 10 twips off would not show.
constexpr bool wholePixels(int twips)
{
    return twips % kTwipsPerPixel == 0;
}

constexpr bool wholePixels(TwipRect r)
{
    return wholePixels(r.left) && wholePixels(r.top) && wholePixels(r.width) &&
           wholePixels(r.height);
}

constexpr int toPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

constexpr QRect toPixels(TwipRect r)
{
    return {toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height)};
}

constexpr QSize toPixels(int widthTwips, int heightTwips)
{
    return {toPixels(widthTwips), toPixels(heightTwips)};
}

} // namespace ui
