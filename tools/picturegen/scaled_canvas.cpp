// SPDX-License-Identifier: GPL-3.0-or-later
#include "scaled_canvas.h"

#include <algorithm>

namespace picturegen {

namespace {

// Draws shapes given in natural-size coordinates onto a canvas `scale` times as large. Plain
// integer coordinates are multiplied by the scale here, while Fine positions already count canvas
// pixels and pass through unscaled. One natural pixel becomes a block of scale x scale pixels, so
// outlines keep their relative weight. At scale 1 polygon fills and ellipses go to Canvas's own
// routines; larger scales use block-aware versions.
Point point(Fine f)
{
    return {f.x, f.y};
}

std::vector<Point> points(const std::vector<Fine>& fine)
{
    std::vector<Point> result;
    result.reserve(fine.size());
    for (Fine f : fine) {
        result.push_back(point(f));
    }
    return result;
}

} // namespace

ScaledCanvas::ScaledCanvas(int width, int height, int scale, std::uint8_t background)
    : scale_(scale)
    , canvas_(width * scale, height * scale, background)
{
}

void ScaledCanvas::fineLine(Fine a, Fine b, std::uint8_t colour)
{
    canvas_.blockLine(point(a), point(b), scale_, colour);
}

// The end points are in canvas pixels but `width` is in natural ones, so only the width is
// multiplied. The shift `in` is 0 at scales 1 and 2, 1 at scale 4 and 3 at scale 8.
void ScaledCanvas::thickLine(Fine a, Fine b, int width, std::uint8_t colour)
{
    // The stamp is centred on the middle of the block, which lies (scale - 1) / 2 pixels in.
    const int in = (scale_ - 1) / 2;
    canvas_.thickLine({a.x + in, a.y + in}, {b.x + in, b.y + in}, width * scale_, colour);
}

void ScaledCanvas::polyline(std::initializer_list<Point> points, std::uint8_t colour)
{
    const Point* previous = nullptr;
    for (const Point& p : points) {
        if (previous) {
            line(*previous, p, colour);
        }
        previous = &p;
    }
}

void ScaledCanvas::fillRect(int x0, int y0, int x1, int y1, std::uint8_t colour)
{
    // Corners are sorted first because the extra scale - 1 must go to the far edge. At scale 2,
    // columns 3 to 5 become 6 to 11.
    canvas_.fillRect(std::min(x0, x1) * scale_, std::min(y0, y1) * scale_,
                     std::max(x0, x1) * scale_ + scale_ - 1, std::max(y0, y1) * scale_ + scale_ - 1,
                     colour);
}

void ScaledCanvas::rect(int x0, int y0, int x1, int y1, std::uint8_t colour)
{
    polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, colour);
}

void ScaledCanvas::fillPolygon(const std::vector<Fine>& corners, std::uint8_t colour)
{
    if (scale_ == 1) {
        canvas_.fillPolygon(points(corners), colour);
    } else {
        // Leaves part of the edge blocks unfilled, so polygon() with the same corners has to come
        // after the fill to cover them.
        canvas_.fillPolygonThroughBlocks(points(corners), scale_, colour);
    }
}

void ScaledCanvas::polygon(const std::vector<Fine>& corners, std::uint8_t colour)
{
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo joins the last corner back to the first; with no corners the loop body, and
        // so the division, is not reached.
        fineLine(corners[i], corners[(i + 1) % corners.size()], colour);
    }
}

bool ScaledCanvas::insideEllipse(int x, int y, int cx, int cy, int rx, int ry) const
{
    // Doubled coordinates: the pixel's centre 2x + 1, the ellipse's 2 * scale * cx + scale, its
    // half axes scale * (2r + 1), half a pixel wider than r as at scale 1.
    const long long dx = 2LL * x + 1 - (2LL * scale_ * cx + scale_);
    const long long dy = 2LL * y + 1 - (2LL * scale_ * cy + scale_);
    const long long a = static_cast<long long>(scale_) * (2 * rx + 1);
    const long long b = static_cast<long long>(scale_) * (2 * ry + 1);
    // The ellipse equation multiplied out to avoid division; its terms grow with the fourth power
    // of the size, hence long long. At scale 2 with cx = 0 and rx = ry = 1, row 0 is inside from x
    // = -2 to 3.
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

void ScaledCanvas::fillEllipse(int cx, int cy, int rx, int ry, std::uint8_t colour)
{
    if (scale_ == 1) {
        canvas_.fillEllipse(cx, cy, rx, ry, colour);
        return;
    }
    // The + 1 takes in the whole block of the last natural row: cy = 23 and ry = 1 at scale 2 scan
    // rows 44 to 49.
    for (int y = (cy - ry) * scale_; y < (cy + ry + 1) * scale_; ++y) {
        for (int x = (cx - rx) * scale_; x < (cx + rx + 1) * scale_; ++x) {
            if (insideEllipse(x, y, cx, cy, rx, ry)) {
                canvas_.set(x, y, colour);
            }
        }
    }
}

void ScaledCanvas::ellipse(int cx, int cy, int rx, int ry, std::uint8_t colour)
{
    if (scale_ == 1) {
        canvas_.ellipse(cx, cy, rx, ry, colour);
        return;
    }
    // The ring is `scale` pixels deep along both axes, as one pixel is at scale 1.
    const int s = scale_;
    for (int y = (cy - ry) * s; y < (cy + ry + 1) * s; ++y) {
        for (int x = (cx - rx) * s; x < (cx + rx + 1) * s; ++x) {
            // The pixel itself must be inside, so the ring stays within the area fillEllipse
            // covers for the same arguments.
            if (insideEllipse(x, y, cx, cy, rx, ry) && (!insideEllipse(x - s, y, cx, cy, rx, ry) ||
                                                        !insideEllipse(x + s, y, cx, cy, rx, ry) ||
                                                        !insideEllipse(x, y - s, cx, cy, rx, ry) ||
                                                        !insideEllipse(x, y + s, cx, cy, rx, ry))) {
                canvas_.set(x, y, colour);
            }
        }
    }
}

void ScaledCanvas::blit(const ScaledCanvas& source, int x, int y, bool mirrored)
{
    // Only the position is scaled, not the source's pixels, so both canvases need the same scale
    // for the sizes to match.
    canvas_.blit(source.canvas_, x * scale_, y * scale_, mirrored);
}

std::vector<Fine> ScaledCanvas::bezier(Point a, Point control, Point b, int steps) const
{
    std::vector<Fine> result;
    for (Point p :
         picturegen::bezier(point(fine(a)), point(fine(control)), point(fine(b)), steps * scale_)) {
        result.push_back(Fine{p.x, p.y});
    }
    return result;
}

std::vector<Fine> ScaledCanvas::fine(const std::vector<Point>& points) const
{
    std::vector<Fine> result;
    result.reserve(points.size());
    for (Point p : points) {
        // Order and count are kept, as the polygon calls join neighbouring corners.
        result.push_back(fine(p));
    }
    return result;
}

} // namespace picturegen
