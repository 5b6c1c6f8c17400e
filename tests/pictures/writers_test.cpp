// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP and ICO writers on tiny pictures whose every byte is worked out by hand.
#include "picturefmt.h"
#include "standard_colours.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using picturefmt::Bytes;
using picturefmt::IndexedImage;

namespace {

// Takes its left operand by value and appends to that copy, so a chain of + lays out an expected
// file in stored order: headers, palette, then pixel rows.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Palette entries as stored: blue, green, red, zero.
Bytes paletteBytes(std::span<const pictures::Rgb> colours)
{
    Bytes out;
    for (const pictures::Rgb& c : colours) {
        // kOlive {128, 128, 0} becomes 0, 128, 128, 0; all of kStandard16 gives 64 bytes.
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    return out;
}

// 3 x 2, top row first.
IndexedImage threeByTwo(std::vector<std::uint8_t> pixels)
{
    return {3, 2, std::move(pixels)};
}

const std::vector<picturefmt::Rgb> kRgbPalette = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}};
// Two entries, so index 2 is the first one outside this palette.
const std::vector<picturefmt::Rgb> kBlackWhite = {{0, 0, 0}, {255, 255, 255}};

// The name becomes the test's suffix, so it must be unique within its suite and a valid gtest
// name. The call is held in a function so that the writer runs inside the test body, not while the
// cases are being built.
struct EncodeCase {
    std::string name;
    std::function<Bytes()> encode;
    Bytes expected;
    friend void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.name; }
};

class Writer : public testing::TestWithParam<EncodeCase> {};

TEST_P(Writer, ProducesExactBytes)
{
    // Compares length as well as content, so a missing or extra padding byte fails too.
    EXPECT_EQ(GetParam().encode(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Writer,
    testing::Values(
        EncodeCase{"Bmp4BitShortPalette",
                   [] {
                       // Three colours end at 54 + 3 * 4 = 66, so two zeros bring the rows to 68.
                       // Three 4-bit pixels need two bytes, padded to 4, which makes the file 68 +
                       // 2 * 4 = 76 bytes.
                       return picturefmt::encodeBmp(threeByTwo({0, 1, 2, 2, 2, 1}), kRgbPalette, 4);
                   },
                   Bytes{
                       'B',  'M',  76,  0, 0, 0,   0, 0, 0,   0, 68, 0, 0, 0, 40, 0, 0, 0,
                       3,    0,    0,   0, 2, 0,   0, 0, 1,   0, 4,  0, 0, 0, 0,  0, 8, 0,
                       0,    0,    0,   0, 0, 0,   0, 0, 0,   0, 3,  0, 0, 0, 0,  0, 0, 0,
                       // The palette, then zeros up to the rows at 68, a multiple of 4.
                       0,    0,    255, 0, 0, 128, 0, 0, 255, 0, 0,  0, 0, 0,
                       0x22, 0x10, 0,   0, // bottom row 2 2 1, high nibble first
                       0x01, 0x20, 0,   0}},
        EncodeCase{"Bmp4BitFullPaletteLeavesColoursUsedZero",
                   [] {
                       // Sixteen colours fill the 4-bit range, and the count field is then 0
                       // instead of 16. The palette ends at 54 + 64 = 118, the rows start at 120
                       // and the file is 128 bytes. Index 15 exercises the highest nibble value.
                       return picturefmt::encodeBmp(threeByTwo({1, 2, 3, 15, 0, 9}),
                                                    picturefmt::standardPalette(), 4);
                   },
                   Bytes{'B', 'M', 128, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0, 0, 40, 0, 0, 0,
                         3,   0,   0,   0, 2, 0, 0, 0, 1, 0, 4,   0, 0, 0, 0,  0, 8, 0,
                         0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0} +
                       paletteBytes(pictures::kStandard16) +
                       Bytes{0, 0, 0xF0, 0x90, 0, 0, 0x12, 0x30, 0, 0}},
        EncodeCase{"Bmp8BitPadsRowsToFourBytes",
                   [] {
                       // Each row is three index bytes and one zero. The palette ends at 54 + 8 =
                       // 62, so the rows start at 64.
                       return picturefmt::encodeBmp(threeByTwo({1, 0, 1, 0, 1, 1}), kBlackWhite, 8);
                   },
                   Bytes{'B', 'M', 72, 0, 0,   0,   0,   0, 0, 0, 64, 0, 0, 0, 40, 0, 0, 0,
                         3,   0,   0,  0, 2,   0,   0,   0, 1, 0, 8,  0, 0, 0, 0,  0, 8, 0,
                         0,   0,   0,  0, 0,   0,   0,   0, 0, 0, 2,  0, 0, 0, 0,  0, 0, 0,
                         0,   0,   0,  0, 255, 255, 255, 0, 0, 0, 0,  1, 1, 0, 1,  0, 1, 0}},
        EncodeCase{"IcoWithMask",
                   [] {
                       // The image data starts at 6 + 16 = 22 and takes 40 + 64 + 8 + 8 = 120
                       // bytes. The header's height is 4, twice the picture's, because it counts
                       // colour and mask rows together. Mask bits fill from the high end, bottom
                       // row first: true, false, true gives 0xA0, and the top row's false, true,
                       // false gives 0x40.
                       return picturefmt::encodeIco(threeByTwo({1, 0, 15, 0, 12, 0}),
                                                    {false, true, false, true, false, true});
                   },
                   Bytes{0,  0, 1,  0, 1, 0,                                  // ICONDIR
                         3,  2, 16, 0, 1, 0, 4, 0, 120, 0, 0, 0, 22, 0, 0, 0, // ICONDIRENTRY
                         40, 0, 0,  0, 3, 0, 0, 0, 4,   0, 0, 0, 1,  0, 4, 0, 0, 0, 0, 0,
                         16, 0, 0,  0, 0, 0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0} +
                       paletteBytes(pictures::kStandard16) +
                       Bytes{0x0C, 0x00, 0, 0, 0x10, 0xF0, 0, 0, // XOR, bottom row first
                             0xA0, 0, 0, 0, 0x40, 0, 0, 0}}),    // AND, 1 = transparent
    [](const auto& info) { return info.param.name; });

struct RejectCase {
    std::string name;
    std::function<void()> encode;
    friend void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.name; }
};

class WriterRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(WriterRejects, BadInput)
{
    // Passes only for std::invalid_argument or a type derived from it; returning normally or
    // throwing anything else fails.
    EXPECT_THROW(GetParam().encode(), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, WriterRejects,
    testing::Values(
        RejectCase{"UnsupportedDepth",
                   [] {
                       // Palette, indices and pixel count are all valid here, leaving the depth as
                       // the one reason to refuse.
                       picturefmt::encodeBmp(threeByTwo({0, 0, 0, 0, 0, 0}), kBlackWhite, 2);
                   }},
        RejectCase{"PaletteTooLongForDepth",
                   [] {
                       // One more than the 16 colours that 4 bits can address; the pixels use
                       // index 0 only, so no index is at fault.
                       const std::vector<picturefmt::Rgb> seventeen(17);
                       picturefmt::encodeBmp(threeByTwo({0, 0, 0, 0, 0, 0}), seventeen, 4);
                   }},
        RejectCase{"IndexOutsidePalette",
                   [] {
                       // Index 2 fits easily in 8 bits, so the limit tested is the palette's
                       // length, not the depth.
                       picturefmt::encodeBmp(threeByTwo({0, 1, 2, 0, 0, 0}), kBlackWhite, 8);
                   }},
        RejectCase{"PixelCountMismatch",
                   [] {
                       // Three pixels make one full row where 3 x 2 needs six.
                       picturefmt::encodeBmp({3, 2, {0, 0, 0}}, kBlackWhite, 8);
                   }},
        RejectCase{"IconIndexAbove15",
                   [] {
                       // Icon pixels are stored in 4 bits, so 16 is the first index that cannot
                       // fit. The mask has the right six entries.
                       picturefmt::encodeIco(threeByTwo({16, 0, 0, 0, 0, 0}), std::vector<bool>(6));
                   }},
        RejectCase{"IconMaskSizeMismatch",
                   [] {
                       // The mask needs one entry per pixel, six here; five leaves the last pixel
                       // without one.
                       picturefmt::encodeIco(threeByTwo({0, 0, 0, 0, 0, 0}), std::vector<bool>(5));
                   }}),
    [](const auto& info) { return info.param.name; });

} // namespace
