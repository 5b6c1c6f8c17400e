// SPDX-License-Identifier: GPL-3.0-or-later
// picturegen <output-dir>: draws the program's pictures and writes background.bmp, about.bmp and
// icon.ico; background@2x.bmp and about@2x.bmp, the same pictures drawn at twice the size for
// high-resolution screens; and the icon drawn at each of its sizes as icon-32.png, icon-64.png,
// icon-128.png and icon-256.png.
#include "picturefmt.h"
#include "pictures.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using picturefmt::Bytes;
using picturegen::ScaledCanvas;

bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The icon as drawn, transparent where nothing is drawn.
bool writeIconPng(const ScaledCanvas& icon, const std::filesystem::path& path)
{
    const picturegen::Canvas& canvas = icon.canvas();
    QImage image(canvas.width(), canvas.height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t index = canvas.get(x, y);
            if (index == picturegen::kTransparent) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            } else {
                const picturefmt::Rgb c = picturefmt::standardPalette()[index];
                image.setPixel(x, y, qRgb(c.r, c.g, c.b));
            }
        }
    }
    return image.save(QString::fromStdString(path.string()), "PNG");
}

Bytes encodeIcon(const ScaledCanvas& icon)
{
    picturefmt::IndexedImage image = icon.image();
    std::vector<bool> transparent(image.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // Black under the mask leaves the screen untouched where the icon is transparent.
        transparent[i] = image.pixels[i] == picturegen::kTransparent;
        if (transparent[i]) {
            image.pixels[i] = 0;
        }
    }
    return picturefmt::encodeIco(image, transparent);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen <output-dir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);

    bool ok = true;
    for (const auto& [scale, suffix] : {std::pair{1, ""}, std::pair{2, "@2x"}}) {
        const std::string tail = std::string(suffix) + ".bmp";
        ok = ok &&
             writeFile(dir / ("background" + tail),
                       picturefmt::encodeBmp(picturegen::drawBackground(scale).image(),
                                             picturegen::kBackgroundPalette, 8)) &&
             writeFile(dir / ("about" + tail),
                       picturefmt::encodeBmp(picturegen::drawAbout(scale).image(),
                                             picturefmt::standardPalette(), 4));
    }
    ok = ok && writeFile(dir / "icon.ico", encodeIcon(picturegen::drawIcon(1)));
    for (const int scale : {1, 2, 4, 8}) {
        ok = ok && writeIconPng(picturegen::drawIcon(scale),
                                dir / ("icon-" + std::to_string(32 * scale) + ".png"));
    }
    if (!ok) {
        std::fprintf(stderr, "picturegen: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
