// SPDX-License-Identifier: GPL-3.0-or-later
// picturebake <output.cpp> <folder> <file>...: writes the named pictures of <folder> as C++
// arrays of pixels in the form they are shown, with a table of them by file name
// (resources/baked_picture.h), so that the program paints them straight from its own read-only
// memory: no decoding, no image reader and no conversion at start-up. Opaque pictures become
// 0xffRRGGBB words (QImage::Format_RGB32, the pixel format of an X or Windows screen), pictures
// with transparency 0xAARRGGBB words (QImage::Format_ARGB32, as window icons are handed over).
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Baked {
    std::string file;
    int width;
    int height;
    bool alpha;
};

bool bake(std::ofstream& out, const QString& folder, const std::string& file, int index,
          std::vector<Baked>& baked)
{
    // Read as the format the file's name ends in, as the committed pictures are named.
    const QString path = folder + QLatin1Char('/') + QString::fromStdString(file);
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "picturebake: %s: %s\n", qPrintable(path),
                     qPrintable(reader.errorString()));
        return false;
    }
    const bool alpha = image.hasAlphaChannel();
    image = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    out << "// " << file << "\nalignas(16) const std::uint32_t kPixels" << index << "[] = {";
    char word[16];
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::snprintf(word, sizeof word, "0x%08xu,", static_cast<unsigned>(line[x]));
            out << (column++ % 8 == 0 ? "\n    " : " ") << word;
        }
    }
    out << "\n};\n\n";
    baked.push_back({file, image.width(), image.height(), alpha});
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: picturebake <output.cpp> <folder> <file>...\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Written by picturebake from the committed pictures; rebuilt with them.\n"
           "#include \"baked_picture.h\"\n\n#include <cstdint>\n\nnamespace resources {\n\n"
           "namespace {\n\n";
    const QString folder = QString::fromLocal8Bit(argv[2]);
    std::vector<Baked> baked;
    for (int i = 3; i < argc; ++i) {
        if (!bake(out, folder, argv[i], i - 3, baked)) {
            return 1;
        }
    }
    out << "} // namespace\n\nextern const BakedPicture kBakedPictures[] = {\n";
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        out << "    {\"" << b.file << "\", " << b.width << ", " << b.height << ", "
            << (b.alpha ? "true" : "false") << ", kPixels" << i << "},\n";
    }
    out << "};\nextern const int kBakedPictureCount = " << baked.size()
        << ";\n\n} // namespace resources\n";
    return out ? 0 : 1;
}
