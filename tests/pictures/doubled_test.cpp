// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn larger for high-resolution screens: each is the same drawing as its
// natural-size picture, drawn again on a finer grid rather than enlarged from it.
#include "picture_reader.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace pictures;

namespace {

const std::filesystem::path kCommitted = PICTURES_SOURCE_DIR;

// A picture as one key per pixel: its RGB, or kClear where an icon is transparent.
struct Grid {
    int width = 0, height = 0;
    std::vector<std::uint32_t> keys;
    std::uint32_t at(int x, int y) const
    {
        return keys[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

constexpr std::uint32_t kClear = 0xff000000u;

Grid load(const std::string& name)
{
    Grid grid;
    if (name.ends_with(".bmp")) {
        const Dib dib = parseBmp(readBytes(kCommitted / name)).dib;
        grid.width = dib.width;
        grid.height = dib.rows;
        for (int y = 0; y < dib.rows; ++y) {
            for (int x = 0; x < dib.width; ++x) {
                const Rgb c = dib.colour(x, y);
                grid.keys.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
            }
        }
    } else {
        const QImage png = QImage(QString::fromStdString((kCommitted / name).string()))
                               .convertToFormat(QImage::Format_ARGB32);
        grid.width = png.width();
        grid.height = png.height();
        for (int y = 0; y < png.height(); ++y) {
            for (int x = 0; x < png.width(); ++x) {
                const QRgb p = png.pixel(x, y);
                grid.keys.push_back(qAlpha(p) == 0 ? kClear : (p & 0xffffffu));
            }
        }
    }
    return grid;
}

std::map<std::uint32_t, double> shares(const Grid& grid)
{
    std::map<std::uint32_t, double> result;
    for (std::uint32_t key : grid.keys) {
        result[key] += 1.0 / static_cast<double>(grid.keys.size());
    }
    return result;
}

struct Pair {
    const char* name;
    const char* natural;
    const char* large;
    int factor;
    friend void PrintTo(const Pair& p, std::ostream* out) { *out << p.large; }
};

class Doubled : public testing::TestWithParam<Pair> {
protected:
    void SetUp() override
    {
        natural = load(GetParam().natural);
        large = load(GetParam().large);
        ASSERT_GT(natural.width, 0) << GetParam().natural;
        ASSERT_GT(large.width, 0) << GetParam().large;
    }

    // A pixel of the natural picture inside a shape: its eight neighbours share its colour.
    bool plain(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < natural.width && ny < natural.height &&
                    natural.at(nx, ny) != natural.at(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The share of the natural picture's pixels that lie on an edge between two colours: the
    // only ones where the finer drawing may differ.
    double edgeShare() const
    {
        int edges = 0;
        for (int y = 0; y < natural.height; ++y) {
            for (int x = 0; x < natural.width; ++x) {
                edges += !plain(x, y);
            }
        }
        return static_cast<double>(edges) / (natural.width * natural.height);
    }

    // The factor x factor block of the large picture over pixel (x, y) of the natural one.
    template <typename Visit> void forBlock(int x, int y, Visit visit) const
    {
        const int f = GetParam().factor;
        for (int dy = 0; dy < f; ++dy) {
            for (int dx = 0; dx < f; ++dx) {
                visit(large.at(x * f + dx, y * f + dy));
            }
        }
    }

    Grid natural, large;
};

TEST_P(Doubled, IsTheFactorTimesTheNaturalSize)
{
    EXPECT_EQ(large.width, natural.width * GetParam().factor);
    EXPECT_EQ(large.height, natural.height * GetParam().factor);
}

TEST_P(Doubled, UsesTheSameColoursInAboutTheSameShares)
{
    const auto expected = shares(natural);
    const auto actual = shares(large);
    std::set<std::uint32_t> used, usedLarge;
    for (const auto& [key, share] : expected) {
        used.insert(key);
    }
    for (const auto& [key, share] : actual) {
        usedLarge.insert(key);
    }
    EXPECT_EQ(usedLarge, used);
    // Drawn on a finer grid, an edge moves by less than one pixel of the natural size, so a
    // colour's share changes only on the edge pixels, and there the two sides mostly trade with
    // each other. A sixteenth of the edge pixels' share is room for that (about one point for the
    // background and the About picture, whose edges are a fifth of their pixels; about four for
    // the icon, which is three fifths edge), and too little for a shape drawn at the wrong size.
    const double tolerance = edgeShare() / 16;
    for (const auto& [key, share] : expected) {
        EXPECT_NEAR(actual.count(key) ? actual.at(key) : 0.0, share, tolerance)
            << std::hex << "colour " << key;
    }
}

// Shrunk back to the natural size, the large picture is the natural one: inside every shape the
// whole block has the natural pixel's colour, and on the edges the block's most common colour is
// the natural pixel's nearly everywhere.
TEST_P(Doubled, MatchesTheNaturalPictureWhenShrunk)
{
    int inside = 0, insideWrong = 0, majorityWrong = 0;
    for (int y = 0; y < natural.height; ++y) {
        for (int x = 0; x < natural.width; ++x) {
            const std::uint32_t key = natural.at(x, y);
            std::map<std::uint32_t, int> counts;
            forBlock(x, y, [&](std::uint32_t k) { ++counts[k]; });
            if (plain(x, y)) {
                ++inside;
                insideWrong += counts.size() != 1 || !counts.count(key);
            }
            int most = 0;
            std::uint32_t common = 0;
            for (const auto& [k, n] : counts) {
                if (n > most || (n == most && k == key)) {
                    most = n;
                    common = k;
                }
            }
            majorityWrong += common != key;
        }
    }
    EXPECT_GT(inside, natural.width * natural.height / 4);
    EXPECT_EQ(insideWrong, 0) << "of " << inside << " pixels inside shapes";
    // An edge pixel tips the other way where the finer drawing puts the edge half a pixel over,
    // as along slants and curves it does every few steps. An eighth of the edge pixels allows
    // that; a shape moved by a whole pixel turns all the edge pixels along one of its sides.
    const double wrong = static_cast<double>(majorityWrong) / (natural.width * natural.height);
    EXPECT_LE(wrong, edgeShare() / 8) << majorityWrong << " pixels";
}

// Drawn, not enlarged: along the slanted and curved edges the blocks are not all of one colour.
TEST_P(Doubled, IsDrawnAtItsOwnSize)
{
    int mixed = 0;
    for (int y = 0; y < natural.height; ++y) {
        for (int x = 0; x < natural.width; ++x) {
            std::set<std::uint32_t> colours;
            forBlock(x, y, [&](std::uint32_t k) { colours.insert(k); });
            mixed += colours.size() > 1;
        }
    }
    EXPECT_GE(mixed, natural.width * natural.height / 200) << mixed << " mixed blocks";
}

INSTANTIATE_TEST_SUITE_P(Pictures, Doubled,
                         testing::Values(Pair{"background", "background.bmp", "background@2x.bmp",
                                              2},
                                         Pair{"about", "about.bmp", "about@2x.bmp", 2},
                                         Pair{"icon64", "icon-32.png", "icon-64.png", 2},
                                         Pair{"icon128", "icon-32.png", "icon-128.png", 4},
                                         Pair{"icon256", "icon-32.png", "icon-256.png", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
