// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pictures {

namespace {

// Decodes palette bitmaps, either standalone or inside an icon, into plain structs that tests can
// inspect. Reads use absolute offsets through one bounds-checked accessor, so a short file ends in
// an exception. Both parsers hand the bitmap header to readDibHeader first, because the width, bit
// depth and palette end it yields are what readRows needs to find and unpack the pixels. Most
// header values are recorded without judgement; an exception is kept for sizes and depths the
// decoding can't handle.
class Reader {
public:
    explicit Reader(const Bytes& bytes)
        : bytes_(bytes)
    {
    }

    std::uint8_t u8(std::size_t at) const
    {
        if (at >= bytes_.size()) {
            throw std::runtime_error("picture file is truncated");
        }
        return bytes_[at];
    }
    std::uint16_t u16(std::size_t at) const
    {
        // Little-endian whatever the host: bytes 0x34, 0x12 give 0x1234.
        return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        // The upper half is widened before the shift; left as a promoted int, a half of 0x8000 or
        // more would reach the sign bit.
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }

private:
    // A reference, so the byte vector must outlive the reader.
    const Bytes& bytes_;
};

std::size_t stride(int width, int bitsPerPixel)
{
    // Rows are padded to whole 32-bit words: 133 pixels of 4 bits are 532 bits, which round up to
    // 17 words, or 68 bytes.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

// Bottom-up rows of `bits`-bit values starting at `at`; returns them top row first.
std::vector<std::uint8_t> readRows(const Reader& in, std::size_t at, int width, int rows, int bits,
                                   bool& paddingZero)
{
    const std::size_t rowBytes = stride(width, bits);
    std::vector<std::uint8_t> values(static_cast<std::size_t>(width * rows));
    for (int stored = 0; stored < rows; ++stored) {
        const int y = rows - 1 - stored;
        const std::size_t row = at + static_cast<std::size_t>(stored) * rowBytes;
        // Walks the whole padded row, not just the picture's width, so that the padding is
        // examined too.
        for (std::size_t bit = 0; bit < rowBytes * 8; bit += static_cast<std::size_t>(bits)) {
            // The leftmost pixel sits in the highest bits: with 4 bits per pixel, the first value
            // of a byte is shifted by 4 and the second by 0.
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            const int value = (in.u8(row + bit / 8) >> shift) & ((1 << bits) - 1);
            const std::size_t x = bit / static_cast<std::size_t>(bits);
            if (x < static_cast<std::size_t>(width)) {
                values[static_cast<std::size_t>(y * width) + x] = static_cast<std::uint8_t>(value);
            } else if (value != 0) {
                // The flag is cleared here but not set, so one flag can gather the result of
                // several calls, as parseIco does for colours and mask.
                paddingZero = false;
            }
        }
    }
    return values;
}

// Reads the BITMAPINFOHEADER at `at` and the palette after it; returns the offset past the palette.
std::size_t readDibHeader(const Reader& in, std::size_t at, Dib& dib)
{
    dib.headerSize = in.u32(at);
    dib.width = static_cast<std::int32_t>(in.u32(at + 4));
    dib.height = static_cast<std::int32_t>(in.u32(at + 8));
    dib.planes = in.u16(at + 12);
    dib.bitsPerPixel = in.u16(at + 14);
    dib.compression = in.u32(at + 16);
    dib.imageSize = in.u32(at + 20);
    dib.coloursUsed = in.u32(at + 32);
    dib.coloursImportant = in.u32(at + 36);
    // Indices are stored in one byte each, which limits the depth to 8 bits. The height is left to
    // the callers, since an icon stores it doubled.
    if (dib.width <= 0 || dib.width > 4096 || dib.bitsPerPixel == 0 || dib.bitsPerPixel > 8) {
        throw std::runtime_error("not a palette bitmap this reader knows");
    }
    // A count of zero stands for the full palette of the depth, so 4 bits give 16 entries.
    const std::size_t colours =
        dib.coloursUsed != 0 ? dib.coloursUsed : std::size_t{1} << dib.bitsPerPixel;
    std::size_t entry = at + dib.headerSize;
    for (std::size_t i = 0; i < colours; ++i, entry += 4) {
        // Entries are stored as blue, green, red, filler, hence the reversed offsets.
        dib.palette.push_back({in.u8(entry + 2), in.u8(entry + 1), in.u8(entry)});
        dib.paletteFillerZero = dib.paletteFillerZero && in.u8(entry + 3) == 0;
    }
    return entry;
}

} // namespace

Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    // Stream buffer iterators copy raw bytes, whitespace included; the empty braces make the end
    // iterator.
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

BmpFile parseBmp(const Bytes& bytes)
{
    const Reader in(bytes);
    BmpFile bmp;
    bmp.fileSize = bytes.size();
    bmp.signature[0] = in.u8(0);
    bmp.signature[1] = in.u8(1);
    bmp.sizeField = in.u32(2);
    bmp.reserved = in.u32(6);
    bmp.pixelOffset = in.u32(10);
    Dib& dib = bmp.dib;
    const std::size_t paletteEnd = readDibHeader(in, 14, dib);
    // With six colours the palette ends at 78 and the rows start at 80, so bytes 78 and 79 are
    // checked.
    for (std::size_t at = paletteEnd; at < bmp.pixelOffset; ++at) {
        bmp.gapZero = bmp.gapZero && in.u8(at) == 0;
    }
    // A negative height marks a top-down bitmap, whose rows readRows would return upside down.
    if (dib.height <= 0 || dib.height > 4096) {
        throw std::runtime_error("not a bottom-up bitmap");
    }
    dib.rows = dib.height;
    dib.indices =
        readRows(in, bmp.pixelOffset, dib.width, dib.rows, dib.bitsPerPixel, dib.paddingZero);
    return bmp;
}

IcoFile parseIco(const Bytes& bytes)
{
    const Reader in(bytes);
    IcoFile ico;
    ico.fileSize = bytes.size();
    ico.reserved = in.u16(0);
    ico.type = in.u16(2);
    ico.count = in.u16(4);
    ico.width = in.u8(6);
    ico.height = in.u8(7);
    ico.colourCount = in.u8(8);
    ico.entryReserved = in.u8(9);
    ico.planes = in.u16(10);
    ico.bitCount = in.u16(12);
    ico.bytesInRes = in.u32(14);
    ico.imageOffset = in.u32(18);
    Dib& dib = ico.dib;
    const std::size_t pixels = readDibHeader(in, ico.imageOffset, dib);
    if (dib.height <= 0 || dib.height % 2 != 0 || dib.height > 512) {
        throw std::runtime_error("icon height is not an XOR plus AND pair");
    }
    dib.rows = dib.height / 2;
    dib.indices = readRows(in, pixels, dib.width, dib.rows, dib.bitsPerPixel, dib.paddingZero);
    // The mask follows the colour rows directly: 512 bytes past the palette for 32 rows of 16
    // bytes.
    const std::size_t mask = pixels + stride(dib.width, dib.bitsPerPixel) * dib.rows;
    for (std::uint8_t bit : readRows(in, mask, dib.width, dib.rows, 1, dib.paddingZero)) {
        dib.transparent.push_back(bit != 0);
    }
    return ico;
}

} // namespace pictures
