// SPDX-License-Identifier: GPL-3.0-or-later
// A picture drawn at a whole multiple of its natural size: the drawing code keeps its coordinates
// in the picture's own pixels, and each primitive is drawn again on the finer grid, so slants,
// curves and ellipses gain the detail of the larger size while every line keeps its weight (one
// pixel of the picture is `scale` pixels wide). At scale 1 every call is the plain Canvas call,
// so those pictures stay exactly as they were.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace picturegen {

// A place on the finer grid: the top-left pixel of what at scale 1 is one pixel. Curves and
// slanted shapes are given in these, so they can fall between the picture's own pixels.
// Written out as Fine{x, y}: a bare {x, y} would be taken for a place in the picture's pixels.
struct Fine {
    constexpr explicit Fine(int x_, int y_)
        : x(x_)
        , y(y_)
    {
    }
    int x, y;
};

class ScaledCanvas {
public:
    // width and height in the picture's own pixels.
    ScaledCanvas(int width, int height, int scale, std::uint8_t background);

    int scale() const { return scale_; }
    const Canvas& canvas() const { return canvas_; }
    const picturefmt::IndexedImage& image() const { return canvas_.image(); }

    Fine fine(Point p) const { return Fine{p.x * scale_, p.y * scale_}; }
    // A point `numerator / denominator` of the picture's pixels from the origin, on the fine grid,
    // rounded towards zero as integer division is.
    Fine fine(int xNumerator, int yNumerator, int denominator) const
    {
        return Fine{xNumerator * scale_ / denominator, yNumerator * scale_ / denominator};
    }

    void line(Point a, Point b, std::uint8_t colour) { fineLine(fine(a), fine(b), colour); }
    void fineLine(Fine a, Fine b, std::uint8_t colour);
    // width in the picture's own pixels.
    void thickLine(Fine a, Fine b, int width, std::uint8_t colour);
    void polyline(std::initializer_list<Point> points, std::uint8_t colour);
    void fillRect(int x0, int y0, int x1, int y1, std::uint8_t colour);
    void rect(int x0, int y0, int x1, int y1, std::uint8_t colour);
    void fillPolygon(const std::vector<Fine>& corners, std::uint8_t colour);
    void polygon(const std::vector<Fine>& corners, std::uint8_t colour);
    void fillEllipse(int cx, int cy, int rx, int ry, std::uint8_t colour);
    void ellipse(int cx, int cy, int rx, int ry, std::uint8_t colour);
    // (x, y) in the picture's own pixels; `source` has the same scale.
    void blit(const ScaledCanvas& source, int x, int y, bool mirrored);

    // The curve a-control-b with `steps` segments per pixel of the picture's own scale.
    std::vector<Fine> bezier(Point a, Point control, Point b, int steps) const;
    std::vector<Fine> fine(const std::vector<Point>& points) const;

private:
    bool insideEllipse(int x, int y, int cx, int cy, int rx, int ry) const;

    int scale_;
    Canvas canvas_;
};

} // namespace picturegen
