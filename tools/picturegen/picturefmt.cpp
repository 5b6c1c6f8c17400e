// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefmt.h"

#include <stdexcept>

namespace picturefmt {

namespace {

// Turns a picture of palette indices into the bytes of a BMP or a one-image icon, appended to a
// growing vector in file order. Both encoders check their input first, so a bad picture throws
// before any output is built. Headers, palette and pixel rows then follow, with multi-byte fields
// written low byte first whatever the machine's own order. The sizes in the headers are computed
// ahead through rowStride, which putRows also uses to lay out its rows, so the recorded and the
// written lengths agree.
void put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Rounds a row up to whole 32-bit words and returns bytes. A width of 133 at 4 bits is 532 bits,
// so 17 words or 68 bytes.
std::uint32_t rowStride(int width, int bitsPerPixel)
{
    return ((static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel) + 31) /
            32) *
           4;
}

void checkImage(const IndexedImage& image, std::size_t paletteSize)
{
    // The sign test comes first, since a negative size would wrap to a huge value in the casts. A
    // matching count is what lets at() index without a bounds check later.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw std::invalid_argument("picture size does not match its pixels");
    }
    for (std::uint8_t index : image.pixels) {
        // An index equal to the palette size is already outside: with six colours, 5 is the
        // highest accepted. This also keeps each index within its bits when putRows packs it.
        if (index >= paletteSize) {
            throw std::invalid_argument("pixel index outside the palette");
        }
    }
}

// Adds exactly 40 bytes, which the encoders count on in their offsets. The height goes in
// positive, which marks the rows as bottom-up, the order putRows writes.
void putInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageSize,
                   std::uint32_t coloursUsed)
{
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1); // planes
    put16(out, static_cast<unsigned>(bitsPerPixel));
    put32(out, 0); // BI_RGB
    put32(out, imageSize);
    put32(out, 0); // no resolution recorded
    put32(out, 0);
    put32(out, coloursUsed);
    put32(out, 0); // all colours important
}

void putPalette(Bytes& out, std::span<const Rgb> palette)
{
    for (const Rgb& c : palette) {
        // Entries are stored blue first and padded to four bytes, hence the factor 4 in the size
        // sums.
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

// Rows bottom-up, pixels packed high bits first; value(x, y) gives each pixel's bits.
template <typename Value>
void putRows(Bytes& out, int width, int height, int bitsPerPixel, Value value)
{
    const std::uint32_t stride = rowStride(width, bitsPerPixel);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        // Zero-filling the whole row gives the OR below clear bits to work on and keeps the
        // padding bytes at 0.
        out.resize(start + stride, 0);
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitsPerPixel;
            // At 4 bits, x = 2 starts at bit 8 and shifts by 4 into the high half of byte 1; x = 3
            // starts at bit 12 and shifts by 0 into the low half.
            const int shift = 8 - bitsPerPixel - bit % 8;
            out[start + static_cast<std::size_t>(bit / 8)] |=
                static_cast<std::uint8_t>(value(x, y) << shift);
        }
    }
}

} // namespace

const std::array<Rgb, 16>& standardPalette()
{
    static constexpr std::array<Rgb, 16> palette = {{
        {0, 0, 0},
        {128, 0, 0},
        {0, 128, 0},
        {128, 128, 0},
        {0, 0, 128},
        {128, 0, 128},
        {0, 128, 128},
        {192, 192, 192},
        {128, 128, 128},
        {255, 0, 0},
        {0, 255, 0},
        {255, 255, 0},
        {0, 0, 255},
        {255, 0, 255},
        {0, 255, 255},
        {255, 255, 255},
    }};
    return palette;
}

Bytes encodeBmp(const IndexedImage& image, std::span<const Rgb> palette, int bitsPerPixel)
{
    if (bitsPerPixel != 4 && bitsPerPixel != 8) {
        throw std::invalid_argument("only 4- and 8-bit BMPs are written");
    }
    const std::size_t maxColours = std::size_t{1} << bitsPerPixel;
    if (palette.empty() || palette.size() > maxColours) {
        throw std::invalid_argument("palette does not fit the depth");
    }
    checkImage(image, palette.size());

    const std::uint32_t imageSize =
        rowStride(image.width, bitsPerPixel) * static_cast<std::uint32_t>(image.height);
    const std::uint32_t paletteEnd = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
    // The rows start at a multiple of four bytes into the file (zeros fill the gap after the
    // palette), so that a file whose own start is 32-bit aligned, as in the program's resources,
    // holds its rows where Qt may paint them in place: an image over external memory must be
    // 32-bit aligned.
    const std::uint32_t offset = (paletteEnd + 3) / 4 * 4;
    // Constructed with its signature rather than inserted into an empty reserved vector, which
    // GCC 12 at -O3 takes for a write into a region of size 0.
    Bytes out{'B', 'M'};
    out.reserve(offset + imageSize);
    put32(out, offset + imageSize);
    put32(out, 0); // reserved
    put32(out, offset);
    // A full palette is the default and recorded as 0.
    const auto coloursUsed =
        palette.size() == maxColours ? 0 : static_cast<std::uint32_t>(palette.size());
    putInfoHeader(out, image.width, image.height, bitsPerPixel, imageSize, coloursUsed);
    putPalette(out, palette);
    out.resize(offset, 0);
    putRows(out, image.width, image.height, bitsPerPixel,
            [&](int x, int y) { return image.at(x, y); });
    return out;
}

Bytes encodeIco(const IndexedImage& image, const std::vector<bool>& transparent)
{
    // The limit of 16 also rejects kTransparent, so a caller has to replace that index and pass
    // the transparency through the mask instead.
    checkImage(image, 16);
    if (image.width > 256 || image.height > 256 || transparent.size() != image.pixels.size()) {
        throw std::invalid_argument("icon size or mask does not fit");
    }
    const std::uint32_t xorSize =
        rowStride(image.width, 4) * static_cast<std::uint32_t>(image.height);
    const std::uint32_t andSize =
        rowStride(image.width, 1) * static_cast<std::uint32_t>(image.height);
    // Both bitmaps count towards the resource: a 32 x 32 icon takes 40 + 64 + 512 + 128 = 744
    // bytes.
    const std::uint32_t resourceSize = 40 + 16 * 4 + xorSize + andSize;

    Bytes out;
    put16(out, 0); // reserved
    put16(out, 1); // icon
    put16(out, 1); // one image
    // A dimension of 256 is recorded as 0.
    out.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
    out.push_back(16); // colours
    out.push_back(0);  // reserved
    put16(out, 1);     // planes
    put16(out, 4);     // bits per pixel
    put32(out, resourceSize);
    put32(out, 6 + 16);

    // The height covers the XOR and AND bitmaps stacked together, so 32 rows are recorded as 64.
    putInfoHeader(out, image.width, 2 * image.height, 4, xorSize + andSize, 0);
    putPalette(out, standardPalette());
    putRows(out, image.width, image.height, 4, [&](int x, int y) { return image.at(x, y); });
    putRows(out, image.width, image.height, 1, [&](int x, int y) {
        return transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)]
                   ? 1
                   : 0;
    });
    return out;
}

} // namespace picturefmt
