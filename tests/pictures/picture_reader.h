// SPDX-License-Identifier: GPL-3.0-or-later
// A small reader for the picture files, written apart from the writers so the tests check the
// files against the formats themselves. It keeps every header field as found, decodes the palette
// indices and notes whether the row padding and palette filler bytes are zero. A file too short
// for what its headers announce raises std::runtime_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

namespace pictures {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend auto operator<=>(const Rgb&, const Rgb&) = default;
};

// For readable failure messages.
inline void PrintTo(const Rgb& c, std::ostream* out)
{
    *out << "RGB(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// A BITMAPINFOHEADER with its palette and pixels.
struct Dib {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // as stored: doubled in an icon
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;

    std::vector<Rgb> palette;
    bool paletteFillerZero = true;
    // Palette indices of the colour bitmap, top row first, `width` per row.
    std::vector<std::uint8_t> indices;
    int rows = 0;
    bool paddingZero = true;
    // An icon's AND mask, top row first; empty for a plain bitmap.
    std::vector<bool> transparent;

    std::uint8_t index(int x, int y) const
    {
        return indices[static_cast<std::size_t>(y * width + x)];
    }
    Rgb colour(int x, int y) const { return palette.at(index(x, y)); }
    bool isTransparent(int x, int y) const
    {
        return transparent[static_cast<std::size_t>(y * width + x)];
    }
};

struct BmpFile {
    std::size_t fileSize = 0;
    std::uint8_t signature[2] = {};
    std::uint32_t sizeField = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pixelOffset = 0;
    // Every byte between the palette and the rows is zero (true where there are none).
    bool gapZero = true;
    Dib dib;
};

struct IcoFile {
    std::size_t fileSize = 0;
    std::uint16_t reserved = 0, type = 0, count = 0;
    // The first ICONDIRENTRY.
    std::uint8_t width = 0, height = 0, colourCount = 0, entryReserved = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t bytesInRes = 0, imageOffset = 0;
    Dib dib;
};

Bytes readBytes(const std::filesystem::path& path);
BmpFile parseBmp(const Bytes& bytes);
IcoFile parseIco(const Bytes& bytes);

} // namespace pictures
