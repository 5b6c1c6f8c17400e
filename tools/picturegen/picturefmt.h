// SPDX-License-Identifier: GPL-3.0-or-later
// Writers for the program's picture files: uncompressed palette BMPs and one-image Windows icons.
//
// Both take a picture as palette indices and produce the file's exact bytes, so the committed
// pictures can be rebuilt and compared byte for byte. No Qt here: Qt cannot write 4-bit BMPs, and
// the generator and its test share these writers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace picturefmt {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Bytes = std::vector<std::uint8_t>;

// Palette indices, row-major with the top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The standard 16-colour palette: black, maroon, green, olive, navy, purple, teal, light grey,
// grey, red, lime, yellow, blue, fuchsia, aqua, white.
const std::array<Rgb, 16>& standardPalette();

// BITMAPFILEHEADER, 40-byte BITMAPINFOHEADER, palette, zeros up to the next multiple of 4 bytes
// into the file, bottom-up BI_RGB rows padded to 4 bytes.
// bitsPerPixel is 4 or 8; a palette shorter than 2^bitsPerPixel is recorded in biClrUsed.
// Throws std::invalid_argument for a bad depth, palette or pixel index.
Bytes encodeBmp(const IndexedImage& image, std::span<const Rgb> palette, int bitsPerPixel);

// An .ico holding one 4-bit image with the standard palette: ICONDIR, one ICONDIRENTRY, then the
// BITMAPINFOHEADER (height doubled), palette, XOR bitmap and 1-bit AND mask. transparent[i] sets
// the mask bit of pixel i. Throws std::invalid_argument on a bad size or pixel index.
Bytes encodeIco(const IndexedImage& image, const std::vector<bool>& transparent);

} // namespace picturefmt
