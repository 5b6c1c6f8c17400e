// SPDX-License-Identifier: GPL-3.0-or-later
// The committed pictures: the generator still draws them byte for byte, and each file has the
// format, palette, colours and layout the program relies on.
#include "picture_reader.h"
#include "standard_colours.h"

#include <QImage>
#include <QProcess>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace pictures;
using testing::ElementsAreArray;
using testing::UnorderedElementsAre;

namespace {

// Checks the picture files in the source tree from two sides. One suite runs the generator once
// into a temporary folder and compares its output byte for byte; the others decode the committed
// files and test headers, palettes, colour shares, symmetry and the icon's mask. Bitmaps and the
// icon are decoded by picture_reader, while the PNG goes through Qt and is compared with the
// decoded icon. The generator's folder and exit code are shared by the cases of the first suite,
// and the remaining tests depend on no earlier one.
const std::filesystem::path kCommitted = PICTURES_SOURCE_DIR;

Bytes committed(const std::string& name)
{
    return readBytes(kCommitted / name);
}

// ---- The generator reproduces the committed files --------------------------------------------

class Regenerated : public testing::TestWithParam<std::string> {
protected:
    // Runs once for the whole suite, so a single generator run serves all the file names below.
    static void SetUpTestSuite()
    {
        std::random_device random;
        // create_directory returns false when the folder already exists, so the loop draws another
        // number until this process has made a folder of its own. Two test runs at the same time
        // therefore don't write into each other's output.
        do {
            dir_ = std::filesystem::temp_directory_path() /
                   ("pictures_test_" + std::to_string(random()));
        } while (!std::filesystem::create_directory(dir_));
        // The generator and its output folder as separate arguments: a command line for a shell
        // would be quoted differently on each system (the Windows shell drops outer quotes).
        exitCode_ = QProcess::execute(QStringLiteral(PICTUREGEN_PATH),
                                      {QString::fromStdU16String((dir_ / "out").u16string())});
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    static inline std::filesystem::path dir_;
    // Starts at a value other than 0, so that it can't be mistaken for a successful run.
    static inline int exitCode_ = -1;
};

TEST_P(Regenerated, MatchesCommittedFile)
{
    // Stops the test here, because after a failed run the output may be missing and readBytes
    // would throw, hiding the real cause.
    ASSERT_EQ(exitCode_, 0);
    // Compares inside EXPECT_TRUE, so a failure prints the file name and the advice rather than
    // the contents of two byte vectors.
    EXPECT_TRUE(readBytes(dir_ / "out" / GetParam()) == committed(GetParam()))
        << GetParam() << " differs: run the regenerate-pictures target and review the pictures";
}

INSTANTIATE_TEST_SUITE_P(Pictures, Regenerated,
                         testing::Values("background.bmp", "background@2x.bmp", "about.bmp",
                                         "about@2x.bmp", "icon.ico", "icon-32.png", "icon-64.png",
                                         "icon-128.png", "icon-256.png"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

// ---- Bitmap format ---------------------------------------------------------------------------

struct FormatCase {
    const char* file;
    int width, height, bitsPerPixel;
    std::size_t paletteSize;
    // Kept apart from paletteSize because the header may say 0 for a full palette: the About
    // pictures store 0 and still carry 16 entries.
    std::uint32_t coloursUsed;
    // Makes GoogleTest show the file name for a failing case instead of the raw bytes of the
    // struct.
    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.file; }
};

class BitmapFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(BitmapFormat, HeadersDescribeTheFile)
{
    const FormatCase& c = GetParam();
    const BmpFile bmp = parseBmp(committed(c.file));
    // Worked out here from the expected width and depth, so the file is not measured against its
    // own header: 612 pixels of 8 bits need 612 bytes, 133 of 4 bits need 68.
    const std::size_t stride = (static_cast<std::size_t>(c.width * c.bitsPerPixel) + 31) / 32 * 4;

    EXPECT_EQ(bmp.signature[0], 'B');
    EXPECT_EQ(bmp.signature[1], 'M');
    EXPECT_EQ(bmp.sizeField, bmp.fileSize);
    EXPECT_EQ(bmp.reserved, 0u);
    // The rows start at the first multiple of four bytes after the palette, with zeros between.
    EXPECT_EQ(bmp.pixelOffset, (14 + 40 + 4 * c.paletteSize + 3) / 4 * 4);
    // Six colours end at byte 78 and sixteen at 118, so the rows start at 80 and 120, each after
    // two filler bytes that gapZero covers.
    EXPECT_EQ(bmp.pixelOffset % 4, 0u);
    EXPECT_TRUE(bmp.gapZero);
    // Leaves no room for trailing bytes: about.bmp must be 120 + 68 * 183 = 12564 bytes long.
    EXPECT_EQ(bmp.fileSize, bmp.pixelOffset + stride * static_cast<std::size_t>(c.height));

    const Dib& dib = bmp.dib;
    EXPECT_EQ(dib.headerSize, 40u);
    EXPECT_EQ(dib.width, c.width);
    EXPECT_EQ(dib.height, c.height); // positive: bottom-up
    EXPECT_EQ(dib.planes, 1);
    EXPECT_EQ(dib.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(dib.compression, 0u); // BI_RGB
    // The format lets an uncompressed bitmap store 0 here; these files must give the real size of
    // the rows, padding included.
    EXPECT_EQ(dib.imageSize, stride * static_cast<std::size_t>(c.height));
    EXPECT_EQ(dib.coloursUsed, c.coloursUsed);
    EXPECT_EQ(dib.palette.size(), c.paletteSize);
    EXPECT_TRUE(dib.paletteFillerZero);
    EXPECT_TRUE(dib.paddingZero);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BitmapFormat,
                         testing::Values(FormatCase{"background.bmp", 612, 370, 8, 6, 6},
                                         FormatCase{"background@2x.bmp", 1224, 740, 8, 6, 6},
                                         FormatCase{"about.bmp", 133, 183, 4, 16, 0},
                                         FormatCase{"about@2x.bmp", 266, 366, 4, 16, 0}),
                         [](const auto& info) {
                             const std::string file = info.param.file;
                             // Gives backg, backg2x, about and about2x. The suffix matters, since
                             // parameterised test names must be unique within the suite.
                             return file.substr(0, 5) + (file.find("@2x") == file.npos ? "" : "2x");
                         });

TEST(Pictures, BackgroundPaletteIsItsSixColours)
{
    for (const char* file : {"background.bmp", "background@2x.bmp"}) {
        // Any order will do, but each colour must occur exactly once and nothing else may be
        // present.
        EXPECT_THAT(parseBmp(committed(file)).dib.palette,
                    UnorderedElementsAre(kGreen, kPaleOlive, kGrey, kBlack, kLightGrey, kWhite))
            << file;
    }
    // In the same order, so the two files differ only in their pixels.
    EXPECT_EQ(parseBmp(committed("background@2x.bmp")).dib.palette,
              parseBmp(committed("background.bmp")).dib.palette);
}

TEST(Pictures, AboutPaletteIsTheStandardSixteen)
{
    for (const char* file : {"about.bmp", "about@2x.bmp"}) {
        // Here the order counts as well, unlike for the background's palette.
        EXPECT_THAT(parseBmp(committed(file)).dib.palette, ElementsAreArray(kStandard16)) << file;
    }
}

// ---- Colours in use --------------------------------------------------------------------------

struct ColourCase {
    const char* file;
    std::set<Rgb> colours; // exactly these, each at least once
    // Inclusive bounds on green's share of all pixels, as fractions of 1.
    double greenMin, greenMax;
    friend void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.file; }
};

class BitmapColours : public testing::TestWithParam<ColourCase> {};

TEST_P(BitmapColours, UsesItsColoursOnGreen)
{
    const Dib dib = parseBmp(committed(GetParam().file)).dib;
    std::map<Rgb, int> counts;
    for (int y = 0; y < dib.rows; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            // Rgb serves as a map key through its defaulted ordering. A pixel whose index lies
            // beyond the palette makes colour() throw, which fails the test.
            ++counts[dib.colour(x, y)];
        }
    }
    // Collected before counts[kGreen] is read below, because operator[] would add green with a
    // count of zero if the picture had none.
    std::set<Rgb> used;
    for (const auto& [colour, count] : counts) {
        used.insert(colour);
    }
    // Equality works both ways: a stray colour fails, and so does a listed one that no pixel uses.
    // Unused palette entries don't matter; about.bmp holds sixteen colours and draws with five.
    EXPECT_EQ(used, GetParam().colours);

    const double green = static_cast<double>(counts[kGreen]) / (dib.width * dib.rows);
    EXPECT_GE(green, GetParam().greenMin);
    EXPECT_LE(green, GetParam().greenMax);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BitmapColours,
    testing::Values(
        ColourCase{
            "background.bmp", {kGreen, kPaleOlive, kGrey, kBlack, kLightGrey, kWhite}, 0.62, 0.72},
        ColourCase{"background@2x.bmp",
                   {kGreen, kPaleOlive, kGrey, kBlack, kLightGrey, kWhite},
                   0.62,
                   0.72},
        ColourCase{"about.bmp", {kGreen, kOlive, kGrey, kBlack, kLightGrey}, 0.55, 0.65},
        ColourCase{"about@2x.bmp", {kGreen, kOlive, kGrey, kBlack, kLightGrey}, 0.55, 0.65}),
    [](const auto& info) {
        const std::string file = info.param.file;
        return file.substr(0, 5) + (file.find("@2x") == file.npos ? "" : "2x");
    });

class AboutEdges : public testing::TestWithParam<const char*> {};

TEST_P(AboutEdges, IsGreenRightToEveryEdge)
{
    const Dib dib = parseBmp(committed(GetParam())).dib;
    for (int x = 0; x < dib.width; ++x) {
        EXPECT_EQ(dib.colour(x, 0), kGreen) << "top, x " << x;
        EXPECT_EQ(dib.colour(x, dib.rows - 1), kGreen) << "bottom, x " << x;
    }
    for (int y = 0; y < dib.rows; ++y) {
        EXPECT_EQ(dib.colour(0, y), kGreen) << "left, y " << y;
        EXPECT_EQ(dib.colour(dib.width - 1, y), kGreen) << "right, y " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, AboutEdges, testing::Values("about.bmp", "about@2x.bmp"),
                         [](const auto& info) {
                             // The names follow the order of the values above, so swapping the two
                             // files would swap their labels.
                             return std::string(info.index == 0 ? "natural" : "doubled");
                         });

// The same 260-pixel-wide drawing at the left edge and mirrored at the right, green between.
TEST(Pictures, BackgroundShowsOneMicroscopeAndItsMirrorImage)
{
    const Dib dib = parseBmp(committed("background.bmp")).dib;
    // In a picture 612 wide this leaves 92 columns between the drawings, x 260 to 351.
    constexpr int kDrawingWidth = 260;
    int leftDrawn = 0;
    for (int y = 0; y < dib.rows; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            // Column x is paired with 611 - x. Both pixels come from one palette whose entries are
            // distinct, so comparing indices is as good as comparing colours.
            ASSERT_EQ(dib.index(x, y), dib.index(dib.width - 1 - x, y)) << x << ", " << y;
            if (x >= kDrawingWidth && x < dib.width - kDrawingWidth) {
                ASSERT_EQ(dib.colour(x, y), kGreen) << x << ", " << y;
            }
            if (x < kDrawingWidth && dib.colour(x, y) != kGreen) {
                ++leftDrawn;
            }
        }
    }
    // An all-green picture would pass both checks above; this asks for more than 24050 drawn
    // pixels out of the 96200 in the left area.
    EXPECT_GT(leftDrawn, kDrawingWidth * dib.rows / 4);
}

// ---- The icon --------------------------------------------------------------------------------

TEST(Pictures, IconDirectoryDescribesOne32By32Image)
{
    const IcoFile ico = parseIco(committed("icon.ico"));
    EXPECT_EQ(ico.reserved, 0);
    EXPECT_EQ(ico.type, 1);
    EXPECT_EQ(ico.count, 1);
    EXPECT_EQ(ico.width, 32);
    EXPECT_EQ(ico.height, 32);
    EXPECT_EQ(ico.colourCount, 16);
    EXPECT_EQ(ico.entryReserved, 0);
    EXPECT_EQ(ico.planes, 1);
    EXPECT_EQ(ico.bitCount, 4);
    // A 6-byte directory header and one 16-byte entry, with the image straight after.
    EXPECT_EQ(ico.imageOffset, 6u + 16u);
    // The image reaches the end of the file, so nothing follows the mask.
    EXPECT_EQ(ico.bytesInRes, ico.fileSize - ico.imageOffset);
    // Header, palette, 32 rows of 16 bytes, 32 mask rows of 4 bytes.
    EXPECT_EQ(ico.bytesInRes, 40u + 64u + 512u + 128u);

    const Dib& dib = ico.dib;
    EXPECT_EQ(dib.headerSize, 40u);
    EXPECT_EQ(dib.width, 32);
    EXPECT_EQ(dib.height, 64); // XOR and AND bitmaps
    EXPECT_EQ(dib.planes, 1);
    EXPECT_EQ(dib.bitsPerPixel, 4);
    EXPECT_EQ(dib.compression, 0u);
    EXPECT_THAT(dib.palette, ElementsAreArray(kStandard16));
    EXPECT_TRUE(dib.paletteFillerZero);
    EXPECT_TRUE(dib.paddingZero);
}

// Transparent corners, black under the mask (so nothing shows through), and one solid shape.
TEST(Pictures, IconMaskCutsOutOneMicroscope)
{
    const Dib dib = parseIco(committed("icon.ico")).dib;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31},
                               std::pair{31, 31}, std::pair{1, 1}, std::pair{30, 1}}) {
        EXPECT_TRUE(dib.isTransparent(x, y)) << x << ", " << y;
    }

    // The limits start outside the picture, so the first opaque pixel sets all four. With no
    // opaque pixel the width comes out as -32 and the size checks below fail.
    int opaque = 0, left = 32, right = -1, top = 32, bottom = -1;
    for (int y = 0; y < dib.rows; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            if (dib.isTransparent(x, y)) {
                // Drawing an icon combines its colour with the background by XOR where the mask is
                // set, so anything but black would alter what lies behind.
                EXPECT_EQ(dib.index(x, y), 0) << x << ", " << y;
                continue;
            }
            ++opaque;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Between 256 and 682 of the 1024 pixels, which rules out both a nearly empty icon and one
    // that fills its square.
    EXPECT_GE(opaque, 32 * 32 / 4);
    EXPECT_LE(opaque, 32 * 32 * 2 / 3);
    EXPECT_GE(right - left + 1, 24);
    EXPECT_GE(bottom - top + 1, 24);

    // All opaque pixels reachable from one another: no stray pixels.
    std::vector<bool> seen(32 * 32);
    std::vector<std::pair<int, int>> pending;
    // Finds the first opaque pixel in reading order as the starting point and stops there, as
    // pending is then no longer empty. Index 70, for example, is pixel (6, 2).
    for (int i = 0; i < 32 * 32 && pending.empty(); ++i) {
        if (!dib.transparent[static_cast<std::size_t>(i)]) {
            pending.push_back({i % 32, i / 32});
        }
    }
    int reached = 0;
    // A flood fill with an explicit stack in place of recursion.
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // The bounds come first because the later tests index by y * 32 + x: (-1, 1) would give
        // 31, which is really pixel (31, 0).
        if (x < 0 || y < 0 || x >= 32 || y >= 32 || dib.isTransparent(x, y) ||
            seen[static_cast<std::size_t>(y * 32 + x)]) {
            continue;
        }
        // Marked when taken off the stack, not when pushed. A pixel may wait there several times
        // but is counted once.
        seen[static_cast<std::size_t>(y * 32 + x)] = true;
        ++reached;
        // Covers the eight neighbours, so parts that touch only at a corner count as joined. The
        // pixel itself is pushed too and is dropped as already seen.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                pending.push_back({x + dx, y + dy});
            }
        }
    }
    EXPECT_EQ(reached, opaque);
}

// The 32-pixel PNG is the icon itself, clear where the mask is set. (The larger ones are drawn at
// their own sizes; see doubled_test.cpp.)
class IconPng : public testing::TestWithParam<int> {};

TEST_P(IconPng, IsTheIconScaledUp)
{
    const int factor = GetParam();
    const Dib dib = parseIco(committed("icon.ico")).dib;
    const QString path = QString::fromStdString(
        (kCommitted / ("icon-" + std::to_string(32 * factor) + ".png")).string());
    // Converted to one known layout, so the comparison below doesn't depend on how the PNG stores
    // its pixels.
    const QImage png = QImage(path).convertToFormat(QImage::Format_ARGB32);
    // A file that can't be loaded gives a null image; stopping here reports its path rather than a
    // size mismatch.
    ASSERT_FALSE(png.isNull()) << path.toStdString();
    ASSERT_EQ(png.width(), 32 * factor);
    ASSERT_EQ(png.height(), 32 * factor);
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QRgb pixel = png.pixel(x, y);
            // Integer division maps each PNG pixel to the icon pixel it covers; with a factor of 1
            // they are the same pixel.
            if (dib.isTransparent(x / factor, y / factor)) {
                // Just the alpha is compared, since the colour of a fully transparent pixel can't
                // be seen.
                ASSERT_EQ(qAlpha(pixel), 0) << x << ", " << y;
            } else {
                const Rgb c = dib.colour(x / factor, y / factor);
                ASSERT_EQ(pixel, qRgba(c.r, c.g, c.b, 255)) << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, IconPng, testing::Values(1),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

} // namespace
