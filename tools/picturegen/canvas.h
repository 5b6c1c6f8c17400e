// SPDX-License-Identifier: GPL-3.0-or-later
// A small raster of palette indices with the drawing primitives the pictures are made of.
//
// Everything is integer arithmetic and every pixel gets exactly one palette index, with no
// antialiasing, so the same calls give the same bytes on every machine. Drawing outside the
// canvas is clipped silently.
#pragma once

#include "picturefmt.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace picturegen {

struct Point {
    int x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, std::uint8_t background);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const picturefmt::IndexedImage& image() const { return image_; }

    std::uint8_t get(int x, int y) const { return image_.at(x, y); }
    void set(int x, int y, std::uint8_t colour);

    void line(Point a, Point b, std::uint8_t colour);
    // A line `size` pixels wide: a size x size block at each end, and between them a run of `size`
    // pixels across the line at every step, so a steep line has `size` pixels in every row and a
    // flat one in every column. With size 1 it is line().
    void blockLine(Point a, Point b, int size, std::uint8_t colour);
    // Stamps a disc of the given diameter along the line, so the ends come out round.
    void thickLine(Point a, Point b, int width, std::uint8_t colour);
    void polyline(std::initializer_list<Point> points, std::uint8_t colour);
    // Corners inclusive.
    void fillRect(int x0, int y0, int x1, int y1, std::uint8_t colour);
    void rect(int x0, int y0, int x1, int y1, std::uint8_t colour);
    // Even-odd scanline fill; vertices are pixel positions and pixels on an edge count as inside.
    void fillPolygon(const std::vector<Point>& points, std::uint8_t colour);
    void polygon(const std::vector<Point>& points, std::uint8_t colour);
    // Fills the polygon through the centres of the size x size blocks whose top-left corners are
    // `corners`: every pixel whose centre lies inside or on an edge. The bottom row of a flat
    // bottom edge is left to the outline, which covers the blocks themselves.
    void fillPolygonThroughBlocks(const std::vector<Point>& corners, int size, std::uint8_t colour);
    void fillEllipse(int cx, int cy, int rx, int ry, std::uint8_t colour);
    // The inside pixels that touch the outside: a closed one-pixel ring.
    void ellipse(int cx, int cy, int rx, int ry, std::uint8_t colour);
    // Copies `source` with its top-left at (x, y), optionally mirrored left to right.
    void blit(const Canvas& source, int x, int y, bool mirrored);

private:
    bool contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image_.width && y < image_.height;
    }

    picturefmt::IndexedImage image_;
};

// Points of the quadratic Bezier curve a-control-b, `steps` segments long, ends included.
std::vector<Point> bezier(Point a, Point control, Point b, int steps);

} // namespace picturegen
