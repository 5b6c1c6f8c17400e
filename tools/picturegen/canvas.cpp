// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace picturegen {

namespace {

// Floor and ceiling of n / d for d > 0, correct for negative n.
int floorDiv(long long n, long long d)
{
    // Integer division drops the fraction toward zero, so a negative n is negated and rounded up
    // instead: for -7 / 2 this gives -((7 + 1) / 2) = -4, where plain division gives -3.
    return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

int ceilDiv(long long n, long long d)
{
    return static_cast<int>(n >= 0 ? (n + d - 1) / d : -(-n / d));
}

// This is (dx / (rx + 0.5))² + (dy / (ry + 0.5))² <= 1, multiplied out to stay in whole numbers.
// With both radii 1 it accepts the full 3 x 3 block; with both 2, the 5 x 5 block without its four
// corners.
bool insideEllipse(int dx, int dy, int rx, int ry)
{
    // Widened by half a pixel so small ellipses are not pinched at their ends.
    const long long a = 2LL * rx + 1, b = 2LL * ry + 1;
    return 4LL * dx * dx * b * b + 4LL * dy * dy * a * a <= a * a * b * b;
}

// Bresenham: calls visit for every pixel from a to b, both ends included.
template <typename Visit> void walkLine(Point a, Point b, Visit visit)
{
    const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    // dy is kept negative, so one error value serves steep and flat lines, in either direction.
    const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        visit(a);
        // Tested after the visit and before the step, so a line whose ends coincide still visits
        // its one pixel.
        if (a.x == b.x && a.y == b.y) {
            return;
        }
        // Both tests below must use the same e2; taken from the updated error, the second could
        // choose a different step. From (0,0) to (3,1) the walk visits (0,0), (1,0), (2,1), (3,1).
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            a.y += sy;
        }
    }
}

} // namespace

Canvas::Canvas(int width, int height, std::uint8_t background)
{
    image_.width = width;
    image_.height = height;
    image_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                         background);
}

void Canvas::set(int x, int y, std::uint8_t colour)
{
    // The drawing methods below all end up here, so shapes may reach past the canvas and are
    // clipped pixel by pixel.
    if (contains(x, y)) {
        image_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                      static_cast<std::size_t>(x)] = colour;
    }
}

void Canvas::line(Point a, Point b, std::uint8_t colour)
{
    walkLine(a, b, [&](Point p) { set(p.x, p.y, colour); });
}

// Each walked pixel is the top or left end of a run of size pixels laid across the line's main
// direction: sideways for a steep line, downwards otherwise, exact diagonals included.
void Canvas::blockLine(Point a, Point b, int size, std::uint8_t colour)
{
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    walkLine(a, b, [&](Point p) {
        for (int k = 0; k < size; ++k) {
            set(steep ? p.x + k : p.x, steep ? p.y : p.y + k, colour);
        }
    });
    // The ends become full squares with a and b as their upper-left pixels. With size 3, a line
    // from (0,0) to (10,0) would otherwise stop at column 10 instead of 12.
    fillRect(a.x, a.y, a.x + size - 1, a.y + size - 1, colour);
    fillRect(b.x, b.y, b.x + size - 1, b.y + size - 1, colour);
}

void Canvas::thickLine(Point a, Point b, int width, std::uint8_t colour)
{
    // The disc's offsets, measured in doubled coordinates from its centre so even widths work.
    std::vector<Point> disc;
    // An even width reaches one pixel further right and down: width 4 gives offsets -1 to 2, and
    // the test below then drops only the four corners, leaving 12 pixels.
    const int lo = -(width - 1) / 2, hi = width / 2;
    for (int y = lo; y <= hi; ++y) {
        for (int x = lo; x <= hi; ++x) {
            const int cx = 2 * x - (lo + hi), cy = 2 * y - (lo + hi);
            if (cx * cx + cy * cy <= width * width) {
                disc.push_back({x, y});
            }
        }
    }
    // Stamping the disc at each step rounds the ends too; overlapping stamps just write the same
    // colour again.
    walkLine(a, b, [&](Point p) {
        for (Point d : disc) {
            set(p.x + d.x, p.y + d.y, colour);
        }
    });
}

// Leaves the figure open unless the caller repeats the first point, as rect does. A single point
// draws nothing.
void Canvas::polyline(std::initializer_list<Point> points, std::uint8_t colour)
{
    const Point* previous = nullptr;
    for (const Point& p : points) {
        if (previous) {
            line(*previous, p, colour);
        }
        previous = &p;
    }
}

// Both corners are included and may come in either order.
void Canvas::fillRect(int x0, int y0, int x1, int y1, std::uint8_t colour)
{
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            set(x, y, colour);
        }
    }
}

void Canvas::rect(int x0, int y0, int x1, int y1, std::uint8_t colour)
{
    polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, colour);
}

// Even-odd scanline fill: each row is filled between its first and second crossing, third and
// fourth, and so on, so areas a self-crossing outline covers twice stay empty. For (0,0), (6,4),
// (0,4), row 1 is crossed at 0/4 and 6/4, which fills pixels 0 and 1.
void Canvas::fillPolygon(const std::vector<Point>& points, std::uint8_t colour)
{
    if (points.size() < 3) {
        return;
    }
    int top = points[0].y;
    int bottom = top;
    for (Point p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Each edge spans rows from its upper end to just above its lower one, so a vertex shared by
    // two edges is crossed once. Crossings are kept as exact fractions.
    std::vector<std::pair<long long, long long>> xs; // numerator, denominator > 0
    for (int y = top; y <= bottom; ++y) {
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            Point a = points[i], b = points[(i + 1) % points.size()];
            if (a.y == b.y) {
                continue;
            }
            // Upper end first: this keeps the denominator b.y - a.y positive, as the sort's
            // cross-multiplication and the rounding helpers require.
            if (a.y > b.y) {
                std::swap(a, b);
            }
            if (y < a.y || y >= b.y) {
                continue;
            }
            xs.push_back({static_cast<long long>(a.x) * (b.y - a.y) +
                              static_cast<long long>(y - a.y) * (b.x - a.x),
                          b.y - a.y});
        }
        std::sort(xs.begin(), xs.end(), [](const auto& l, const auto& r) {
            return l.first * r.second < r.first * l.second;
        });
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Rounding inwards on both sides keeps the run within the crossings; when no whole
            // pixel lies between them, from exceeds to and nothing is drawn.
            const int from = ceilDiv(xs[i].first, xs[i].second);
            const int to = floorDiv(xs[i + 1].first, xs[i + 1].second);
            for (int x = from; x <= to; ++x) {
                set(x, y, colour);
            }
        }
    }
    // The rule above leaves out the bottom row; a flat bottom edge is filled as well, so a shape
    // without an outline keeps its full height.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i], b = points[(i + 1) % points.size()];
        if (a.y == bottom && b.y == bottom) {
            line(a, b, colour);
        }
    }
}

void Canvas::fillPolygonThroughBlocks(const std::vector<Point>& corners, int size,
                                      std::uint8_t colour)
{
    if (corners.size() < 3) {
        return;
    }
    // Doubled coordinates: a block's centre is 2 * corner + size - 1, a pixel's centre 2 * p + 1.
    std::vector<Point> centres;
    int top = 2 * corners[0].y + size - 1;
    int bottom = top;
    for (Point p : corners) {
        centres.push_back({2 * p.x + size - 1, 2 * p.y + size - 1});
        top = std::min(top, centres.back().y);
        bottom = std::max(bottom, centres.back().y);
    }
    std::vector<std::pair<long long, long long>> xs; // doubled crossing: numerator, denominator
    // The range may start or end one row too wide, which is harmless: such a row meets no edge and
    // yields no crossings.
    for (int y = floorDiv(top - 1, 2); y <= ceilDiv(bottom - 1, 2); ++y) {
        const int row = 2 * y + 1;
        xs.clear();
        for (std::size_t i = 0; i < centres.size(); ++i) {
            Point a = centres[i], b = centres[(i + 1) % centres.size()];
            if (a.y == b.y) {
                continue;
            }
            if (a.y > b.y) {
                std::swap(a, b);
            }
            if (row < a.y || row >= b.y) {
                continue;
            }
            xs.push_back({static_cast<long long>(a.x) * (b.y - a.y) +
                              static_cast<long long>(row - a.y) * (b.x - a.x),
                          b.y - a.y});
        }
        std::sort(xs.begin(), xs.end(), [](const auto& l, const auto& r) {
            return l.first * r.second < r.first * l.second;
        });
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel x is inside when its centre 2x + 1 lies between the two crossings.
            const int from = ceilDiv(xs[i].first - xs[i].second, 2 * xs[i].second);
            // Solving 2x + 1 <= n / d for x gives (n - d) / 2d. Crossings at 4 and 9 fill pixels 2
            // to 4, whose centres are 5 and 9.
            const int to = floorDiv(xs[i + 1].first - xs[i + 1].second, 2 * xs[i + 1].second);
            for (int x = from; x <= to; ++x) {
                set(x, y, colour);
            }
        }
    }
}

// The modulo joins the last point back to the first; an empty list never reaches it.
void Canvas::polygon(const std::vector<Point>& points, std::uint8_t colour)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        line(points[i], points[(i + 1) % points.size()], colour);
    }
}

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, std::uint8_t colour)
{
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            if (insideEllipse(dx, dy, rx, ry)) {
                set(cx + dx, cy + dy, colour);
            }
        }
    }
}

// Keeps the pixels of fillEllipse's shape that have at least one of their four direct neighbours
// outside it, so the outline never extends beyond the fill.
void Canvas::ellipse(int cx, int cy, int rx, int ry, std::uint8_t colour)
{
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            if (insideEllipse(dx, dy, rx, ry) &&
                (!insideEllipse(dx - 1, dy, rx, ry) || !insideEllipse(dx + 1, dy, rx, ry) ||
                 !insideEllipse(dx, dy - 1, rx, ry) || !insideEllipse(dx, dy + 1, rx, ry))) {
                set(cx + dx, cy + dy, colour);
            }
        }
    }
}

// Copies all of the source's pixels, with no colour treated as transparent. Mirroring swaps left
// and right: in a source 4 wide, column 0 is read from column 3.
void Canvas::blit(const Canvas& source, int x, int y, bool mirrored)
{
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int from = mirrored ? source.width() - 1 - sx : sx;
            set(x + sx, y + sy, source.get(from, sy));
        }
    }
}

// Returns steps + 1 points on a quadratic curve, starting exactly at a and ending exactly at b.
// steps must be at least 1, since its square is the divisor; with many steps, neighbouring points
// may coincide.
std::vector<Point> bezier(Point a, Point control, Point b, int steps)
{
    std::vector<Point> points;
    const long long n2 = static_cast<long long>(steps) * steps;
    for (int i = 0; i <= steps; ++i) {
        const long long u = steps - i, t = i;
        const auto at = [&](int p0, int p1, int p2) {
            // Doubled so that the half added for rounding stays whole. With steps 2 and values 0,
            // 5, 0, the middle point is 10 / 4 = 2.5, computed as (20 + 4) / 8 = 3; with -5 as
            // control, -2.5 becomes -2.
            const long long twice = 2 * (u * u * p0 + 2 * u * t * p1 + t * t * p2);
            // Rounded to the nearest pixel, halves upwards.
            return floorDiv(twice + n2, 2 * n2);
        };
        points.push_back({at(a.x, control.x, b.x), at(a.y, control.y, b.y)});
    }
    return points;
}

} // namespace picturegen
