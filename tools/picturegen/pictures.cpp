// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <vector>

namespace picturegen {

namespace {

// Points of one curve followed by another walked backwards: the outline of a curved band.
std::vector<Fine> band(const std::vector<Fine>& first, const std::vector<Fine>& second)
{
    std::vector<Fine> points = first;
    points.insert(points.end(), second.rbegin(), second.rend());
    return points;
}

void filledFine(ScaledCanvas& c, const std::vector<Fine>& points, std::uint8_t fill,
                std::uint8_t outline)
{
    c.fillPolygon(points, fill);
    c.polygon(points, outline);
}

void filled(ScaledCanvas& c, const std::vector<Point>& points, std::uint8_t fill,
            std::uint8_t outline)
{
    filledFine(c, c.fine(points), fill, outline);
}

void box(ScaledCanvas& c, int x0, int y0, int x1, int y1, std::uint8_t fill, std::uint8_t outline)
{
    c.fillRect(x0, y0, x1, y1, fill);
    c.rect(x0, y0, x1, y1, outline);
}

void disc(ScaledCanvas& c, int cx, int cy, int rx, int ry, std::uint8_t fill, std::uint8_t outline)
{
    c.fillEllipse(cx, cy, rx, ry, fill);
    c.ellipse(cx, cy, rx, ry, outline);
}

// ---- The background ---------------------------------------------------------------------------

namespace bg {
enum : std::uint8_t { Ground, Olive, Grey, Black, Light, White };
}

// An upright cylinder lit from the left: a light stripe with a white core.
void cylinder(ScaledCanvas& c, int x0, int y0, int x1, int y1, std::uint8_t body)
{
    box(c, x0, y0, x1, y1, body, bg::Black);
    const int w = x1 - x0;
    c.fillRect(x0 + w / 6, y0 + 1, x0 + w / 6 + w / 8, y1 - 1, bg::Light);
    c.fillRect(x0 + w / 6 + 1, y0 + 1, x0 + w / 6 + 2, y1 - 1, bg::White);
    c.line({x1 - 2, y0 + 1}, {x1 - 2, y1 - 1}, body == bg::Grey ? bg::Black : bg::Grey);
}

// Vertical ticks across a ring, as on a knurled collar.
void knurl(ScaledCanvas& c, int x0, int y0, int x1, int y1)
{
    for (int x = x0 + 2; x < x1 - 1; x += 3) {
        c.line({x, y0 + 1}, {x, y1 - 1}, bg::Black);
    }
}

// A knob seen end-on: rim, face, hub and a glint.
void knob(ScaledCanvas& c, int cx, int cy, int r)
{
    disc(c, cx, cy, r, r, bg::Grey, bg::Black);
    disc(c, cx, cy, r - 4, r - 4, bg::Light, bg::Black);
    disc(c, cx, cy, r / 3, r / 3, bg::Grey, bg::Black);
    c.fillEllipse(cx - r / 2, cy - r / 2, 1, 1, bg::White);
}

// The laboratory microscope in a 260 x 370 box, arm on the left, facing right.
void labMicroscope(ScaledCanvas& c)
{
    using namespace bg;

    // Horseshoe foot: a bevelled slab on two pads.
    box(c, 16, 360, 44, 364, Grey, Black);
    box(c, 216, 360, 244, 364, Grey, Black);
    filled(c, {{6, 348}, {22, 336}, {238, 336}, {254, 348}, {254, 360}, {6, 360}}, Olive, Black);
    c.line({6, 348}, {254, 348}, Black);
    c.line({23, 338}, {237, 338}, White);
    c.line({9, 350}, {251, 350}, Light);
    c.line({7, 358}, {253, 358}, Grey);

    // Pillar and the inclination joint.
    filled(c, {{44, 336}, {104, 336}, {96, 266}, {52, 266}}, Olive, Black);
    c.line({57, 270}, {52, 332}, Light);
    c.line({58, 270}, {53, 332}, White);

    // Curved arm from the joint up to the limb that carries the tube.
    const std::vector<Fine> outer = c.bezier({60, 262}, {-74, 166}, {110, 54}, 48);
    const std::vector<Fine> inner = c.bezier({86, 252}, {-8, 168}, {112, 104}, 48);
    filledFine(c, band(outer, inner), Olive, Black);
    const std::vector<Fine> shine = c.bezier({64, 252}, {-62, 166}, {112, 62}, 48);
    const int s = c.scale();
    for (std::size_t i = 1; i < shine.size(); ++i) {
        c.thickLine(shine[i - 1], shine[i], 3, Light);
        c.fineLine(Fine{shine[i - 1].x + s, shine[i - 1].y}, Fine{shine[i].x + s, shine[i].y},
                   White);
    }
    // On the finer grid each stroke's light would break the white of the one before it into
    // dots, so there the white goes over the whole band once more.
    for (std::size_t i = 1; s > 1 && i < shine.size(); ++i) {
        c.fineLine(Fine{shine[i - 1].x + s, shine[i - 1].y}, Fine{shine[i].x + s, shine[i].y},
                   White);
    }

    // Limb with the rack the coarse knob drives.
    box(c, 106, 52, 152, 116, Olive, Black);
    c.line({108, 54}, {108, 114}, Light);
    for (int y = 56; y <= 112; y += 3) {
        c.line({146, y}, {151, y}, Black);
    }
    knob(c, 126, 94, 19);

    // Joint pin over pillar and arm.
    knob(c, 74, 262, 17);

    // Body tube, collar and eyepiece.
    cylinder(c, 150, 46, 200, 150, Grey);
    box(c, 144, 38, 206, 48, Light, Black);
    knurl(c, 144, 38, 206, 48);
    cylinder(c, 158, 10, 192, 38, Light);
    box(c, 152, 2, 198, 12, Grey, Black);
    knurl(c, 152, 2, 198, 12);
    c.line({154, 3}, {196, 3}, Light);

    // Revolving nosepiece and three objectives.
    box(c, 146, 148, 204, 154, Light, Black);
    knurl(c, 146, 148, 204, 154);
    filled(c, {{142, 154}, {208, 154}, {218, 168}, {132, 168}}, Grey, Black);
    c.line({140, 157}, {210, 157}, Light);
    filled(c, {{134, 166}, {156, 168}, {148, 196}, {130, 190}}, Grey, Black);
    filled(c, {{194, 168}, {216, 166}, {220, 190}, {202, 196}}, Grey, Black);
    filled(c, {{163, 168}, {187, 168}, {183, 202}, {167, 202}}, Light, Black);
    c.line({167, 170}, {169, 200}, White);
    c.line({164, 182}, {186, 182}, Black);
    c.line({164, 185}, {185, 185}, Black);
    box(c, 170, 202, 180, 206, Black, Black);

    // Stage on its bracket, with the slide under two spring clips.
    box(c, 72, 218, 102, 244, Olive, Black);
    c.line({74, 220}, {74, 242}, Light);
    box(c, 92, 224, 252, 238, Grey, Black);
    c.line({93, 225}, {251, 225}, Light);
    c.line({93, 226}, {251, 226}, White);
    c.line({93, 236}, {251, 236}, Black);
    box(c, 140, 220, 212, 223, White, Black);
    for (const auto& [post, tip] : {std::pair{114, 164}, std::pair{236, 188}}) {
        box(c, post - 3, 214, post + 3, 223, Grey, Black);
        filled(c, {{post, 213}, {tip, 218}, {tip, 220}, {post, 217}}, Light, Black);
    }

    // Condenser with its iris lever, and the mirror on its fork below.
    cylinder(c, 158, 239, 192, 256, Grey);
    c.thickLine(c.fine({192, 250}), c.fine({222, 256}), 3, Black);
    c.fillEllipse(223, 256, 3, 3, Black);
    box(c, 96, 286, 176, 294, Grey, Black);
    c.line({97, 287}, {175, 287}, Light);
    filled(c, {{172, 268}, {180, 268}, {180, 294}, {172, 294}}, Grey, Black);
    disc(c, 176, 274, 34, 11, Grey, Black);
    disc(c, 176, 273, 29, 7, Light, Black);
    c.line({160, 270}, {180, 268}, White);
    c.fillEllipse(176, 274, 3, 3, Black);
}

// ---- The About picture -----------------------------------------------------------------------

namespace ab {
enum : std::uint8_t { Black = 0, Green = 2, Olive = 3, Light = 7, Grey = 8 };
}

// A point on the slanted tube: `along` up its axis and `across` towards its back. The axis has a
// 3-4-5 slope, so lengths along it stay whole pixels and no trigonometry is needed.
// On a larger picture the point falls on the finer grid.
Fine onTube(const ScaledCanvas& c, int along, int across)
{
    const Fine base = c.fine({40, 92});
    const Fine offset = c.fine(3 * along + 4 * across, -4 * along + 3 * across, 5);
    return Fine{base.x + offset.x, base.y + offset.y};
}

std::vector<Fine> tubeSection(const ScaledCanvas& c, int from, int to, int halfWidth)
{
    return {onTube(c, from, -halfWidth), onTube(c, to, -halfWidth), onTube(c, to, halfWidth),
            onTube(c, from, halfWidth)};
}

void ring(ScaledCanvas& c, int from, int to, int halfWidth)
{
    filledFine(c, tubeSection(c, from, to, halfWidth), ab::Light, ab::Black);
    for (int across = -halfWidth + 3; across < halfWidth; across += 3) {
        c.fineLine(onTube(c, from, across), onTube(c, to, across), ab::Black);
    }
}

} // namespace

ScaledCanvas drawBackground(int scale)
{
    ScaledCanvas microscope(260, 370, scale, bg::Ground);
    labMicroscope(microscope);
    ScaledCanvas picture(612, 370, scale, bg::Ground);
    picture.blit(microscope, 0, 0, false);
    picture.blit(microscope, 612 - 260, 0, true);
    return picture;
}

ScaledCanvas drawAbout(int scale)
{
    using namespace ab;
    ScaledCanvas c(133, 183, scale, Green);

    // Ground strip and plinth.
    box(c, 3, 168, 129, 178, Olive, Black);
    box(c, 10, 154, 122, 168, Grey, Black);
    c.line({11, 155}, {121, 155}, Light);

    // Foot and arm on the right.
    filled(c, {{70, 136}, {110, 136}, {118, 154}, {62, 154}}, Olive, Black);
    const std::vector<Fine> outer = c.bezier({108, 136}, {126, 92}, {80, 52}, 24);
    const std::vector<Fine> inner = c.bezier({80, 136}, {96, 100}, {64, 66}, 24);
    filledFine(c, band(outer, inner), Olive, Black);
    const std::vector<Fine> shine = c.bezier({86, 132}, {102, 98}, {72, 66}, 24);
    for (std::size_t i = 1; i < shine.size(); ++i) {
        c.fineLine(shine[i - 1], shine[i], Light);
    }

    // Stage with the slide, on a bracket from the arm; the mirror bracket below.
    box(c, 70, 108, 90, 118, Olive, Black);
    box(c, 6, 110, 76, 117, Grey, Black);
    c.line({7, 111}, {75, 111}, Light);
    box(c, 20, 106, 52, 110, Olive, Black);
    box(c, 32, 117, 38, 128, Grey, Black);
    c.line({33, 118}, {33, 127}, Light);
    box(c, 16, 127, 54, 131, Grey, Black);
    box(c, 16, 131, 20, 138, Grey, Black);
    box(c, 50, 131, 54, 138, Grey, Black);
    disc(c, 35, 138, 14, 5, Grey, Black);
    disc(c, 35, 138, 10, 3, Light, Black);

    // The slanted tube: objective, body, two knurled rings and the eyepiece with its cap.
    filledFine(c, tubeSection(c, -14, 0, 5), Grey, Black);
    filledFine(c, tubeSection(c, 0, 84, 10), Grey, Black);
    c.fineLine(onTube(c, 2, -6), onTube(c, 82, -6), Light);
    ring(c, 8, 16, 12);
    ring(c, 58, 68, 12);
    filledFine(c, tubeSection(c, 84, 100, 7), Light, Black);
    c.fineLine(onTube(c, 85, -4), onTube(c, 99, -4), Grey);
    filledFine(c, tubeSection(c, 100, 104, 8), Black, Black);

    // Focusing knob where the arm holds the tube.
    disc(c, 86, 76, 8, 8, Grey, Black);
    disc(c, 86, 76, 4, 4, Light, Black);
    return c;
}

ScaledCanvas drawIcon(int scale)
{
    enum : std::uint8_t { Black = 0, Olive = 3, Light = 7, Grey = 8, White = 15 };
    ScaledCanvas c(32, 32, scale, kTransparent);

    // Foot.
    filled(c, {{3, 30}, {28, 30}, {28, 27}, {25, 25}, {6, 25}, {3, 27}}, Olive, Black);
    c.line({7, 26}, {24, 26}, Light);

    // Arm: a black curve with an olive core and a glint.
    const std::vector<Fine> arm = c.bezier({11, 25}, {0, 15}, {14, 6}, 12);
    for (std::size_t i = 1; i < arm.size(); ++i) {
        c.thickLine(arm[i - 1], arm[i], 6, Black);
    }
    for (std::size_t i = 1; i < arm.size(); ++i) {
        c.thickLine(arm[i - 1], arm[i], 4, Olive);
    }
    c.polyline({{6, 19}, {5, 16}, {6, 13}, {8, 10}}, Light);

    // Tube with eyepiece and objective.
    box(c, 15, 4, 21, 14, Grey, Black);
    c.line({16, 5}, {16, 13}, Light);
    box(c, 14, 1, 22, 4, Light, Black);
    c.line({15, 2}, {15, 3}, White);
    box(c, 16, 14, 20, 16, Grey, Black);

    // Slide on the stage, and the mirror below.
    c.line({13, 17}, {25, 17}, White);
    box(c, 10, 18, 28, 21, Grey, Black);
    c.line({11, 19}, {27, 19}, Light);
    disc(c, 18, 23, 4, 1, White, Black);
    return c;
}

} // namespace picturegen
