// SPDX-License-Identifier: GPL-3.0-or-later
// picturegen <output-dir>: draws the program's pictures and writes background.bmp, about.bmp,
// icon.ico and the icon as icon-32.png, icon-64.png and icon-128.png.
#include "picturefmt.h"
#include "pictures.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using picturefmt::Bytes;
using picturegen::Canvas;

bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The icon scaled up by a whole factor, nearest neighbour, transparent where nothing is drawn.
bool writeIconPng(const Canvas& icon, int factor, const std::filesystem::path& path)
{
    QImage image(icon.width() * factor, icon.height() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t index = icon.get(x / factor, y / factor);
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

Bytes encodeIcon(const Canvas& icon)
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

    const Canvas icon = picturegen::drawIcon();
    const bool ok =
        writeFile(dir / "background.bmp",
                  picturefmt::encodeBmp(picturegen::drawBackground().image(),
                                        picturegen::kBackgroundPalette, 8)) &&
        writeFile(dir / "about.bmp", picturefmt::encodeBmp(picturegen::drawAbout().image(),
                                                           picturefmt::standardPalette(), 4)) &&
        writeFile(dir / "icon.ico", encodeIcon(icon)) &&
        writeIconPng(icon, 1, dir / "icon-32.png") && writeIconPng(icon, 2, dir / "icon-64.png") &&
        writeIconPng(icon, 4, dir / "icon-128.png");
    if (!ok) {
        std::fprintf(stderr, "picturegen: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
