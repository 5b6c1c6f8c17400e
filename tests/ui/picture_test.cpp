// SPDX-License-Identifier: GPL-3.0-or-later
// platform::Picture on a fixture whose natural drawing is red and whose @2x drawing is blue, so
// each ratio shows which drawing it was given: the natural one at 1 as it is, the larger one at 2
// as it is, the nearest larger one at the ratios between, always at the device's resolution and
// always with the natural size in logical pixels.
#include "picture.h"
#include "test_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr QSize kNatural(6, 4);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

bool save(const QString& path, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

// Every pixel of `pixmap` is `colour`.
bool allOf(const QPixmap& pixmap, QRgb colour)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour) {
                return false;
            }
        }
    }
    return !image.isNull();
}

// A small palette BMP as a file holds it, worked out from the format rather than written by Qt
// (which puts 8-bit rows at 1078 bytes into the file, not a multiple of 4): 5 x 3 pixels, four
// colours, index (x + 2y) mod 4 at column x of row y counted from the top.
struct BmpFixture {
    int bits = 8;
    bool topDown = false;
    quint32 compression = 0;
    // Bytes between the palette and the rows; -1 for as many as bring the rows to a multiple of 4.
    int gap = -1;
    // Bytes cut off the end of the file.
    int cut = 0;
};

constexpr QSize kFixtureSize(5, 3);
const QList<QRgb> kFixtureColours = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255),
                                     qRgb(255, 255, 255)};

int fixtureIndex(int x, int y)
{
    return (x + 2 * y) % 4;
}

QImage fixtureImage()
{
    QImage image(kFixtureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, kFixtureColours[fixtureIndex(x, y)]);
        }
    }
    return image;
}

QByteArray bmpFile(const BmpFixture& f)
{
    auto put = [](QByteArray& out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.append(char(value >> (8 * i) & 0xff));
        }
    };
    const int width = kFixtureSize.width();
    const int height = kFixtureSize.height();
    const int stride = (width * f.bits + 31) / 32 * 4;
    QByteArray rows;
    for (int row = 0; row < height; ++row) {
        const int y = f.topDown ? row : height - 1 - row;
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * f.bits;
            line[bit / 8] = char(line[bit / 8] | fixtureIndex(x, y) << (8 - f.bits - bit % 8));
        }
        if (f.compression == 1) {
            // Run-length coded, 8 bits: a run of one for each pixel, then the end of the line.
            line.clear();
            for (int x = 0; x < width; ++x) {
                line.append('\1').append(char(fixtureIndex(x, y)));
            }
            line.append(QByteArray(2, '\0'));
        }
        rows.append(line);
    }
    if (f.compression == 1) {
        rows.append('\0').append('\1'); // the end of the picture
    }
    const int paletteEnd = 14 + 40 + 4 * int(kFixtureColours.size());
    const int offset = f.gap < 0 ? (paletteEnd + 3) / 4 * 4 : paletteEnd + f.gap;
    QByteArray out("BM");
    put(out, quint32(offset + rows.size()), 4);
    put(out, 0, 4);
    put(out, quint32(offset), 4);
    put(out, 40, 4);
    put(out, quint32(width), 4);
    put(out, quint32(f.topDown ? -height : height), 4);
    put(out, 1, 2);
    put(out, quint32(f.bits), 2);
    put(out, f.compression, 4);
    put(out, quint32(rows.size()), 4);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, quint32(kFixtureColours.size()), 4);
    put(out, 0, 4);
    for (const QRgb colour : kFixtureColours) {
        out.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        out.append('\0');
    }
    out.append(QByteArray(offset - paletteEnd, '\0'));
    out.append(rows);
    out.chop(f.cut);
    return out;
}

// What `picture` paints at a ratio of 1 over magenta, in an image of `size`.
QImage painted(const platform::Picture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    picture.paint(painter, QPoint(0, 0));
    painter.end();
    return image;
}

} // namespace

class PictureTest : public periodni_test::WidgetTest {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString both, naturalOnly;

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        QVERIFY(dir.isValid());
        both = dir.filePath(QStringLiteral("both.bmp"));
        naturalOnly = dir.filePath(QStringLiteral("natural.bmp"));
        QVERIFY(save(both, kNatural, kRed));
        QVERIFY(save(dir.filePath(QStringLiteral("both@2x.bmp")), kNatural * 2, kBlue));
        QVERIFY(save(naturalOnly, kNatural, kRed));
        // No icon theme of the machine's: the program's icon may be installed there.
        QIcon::setThemeSearchPaths({dir.filePath(QStringLiteral("no-icons"))});
    }

    void namesTheLargerFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("file");
        QTest::newRow("resource") << ":/pictures/about.bmp" << 2 << ":/pictures/about@2x.bmp";
        QTest::newRow("natural size") << ":/pictures/about.bmp" << 1 << ":/pictures/about.bmp";
        QTest::newRow("two dots") << "/p/about.v1.bmp" << 2 << "/p/about.v1@2x.bmp";
        QTest::newRow("no extension") << "/p/about" << 2 << "/p/about@2x";
        QTest::newRow("dot in a folder") << "/p.d/about" << 2 << "/p.d/about@2x";
        QTest::newRow("dot in a folder, extension") << "p.d/about.bmp" << 2 << "p.d/about@2x.bmp";
    }
    void namesTheLargerFile()
    {
        QFETCH(QString, path);
        QFETCH(int, scale);
        QFETCH(QString, file);
        QCOMPARE(platform::Picture::file(path, scale), file);
    }

    // The program's pictures are Qt resources: Qt's own file, pixmap and icon classes read them,
    // and they hold the committed files byte for byte.
    void picturesAreQtResources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("background") << "background.bmp" << QSize(612, 370);
        QTest::newRow("background@2x") << "background@2x.bmp" << QSize(1224, 740);
        QTest::newRow("about") << "about.bmp" << QSize(133, 183);
        QTest::newRow("about@2x") << "about@2x.bmp" << QSize(266, 366);
        for (const int size : {32, 64, 128, 256}) {
            QTest::newRow(qPrintable(QStringLiteral("icon-%1").arg(size)))
                << QStringLiteral("icon-%1.png").arg(size) << QSize(size, size);
        }
    }
    void picturesAreQtResources()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QString path = QStringLiteral(":/pictures/") + name;
        QFile resource(path);
        QVERIFY2(resource.open(QIODevice::ReadOnly), qPrintable(resource.errorString()));
        QFile committed(QStringLiteral(":/committed/") + name);
        QVERIFY(committed.open(QIODevice::ReadOnly));
        QVERIFY(resource.readAll() == committed.readAll());
        QCOMPARE(QPixmap(path).size(), size);
        QCOMPARE(QIcon(path).pixmap(size, 1.0).size(), size);
        // The program's own reading, by the natural-size name and the scale.
        const bool larger = name.contains(QLatin1String("@2x"));
        const QString natural = QStringLiteral(":/pictures/") + QString(name).remove("@2x");
        const QImage loaded = platform::Picture::load(natural, larger ? 2 : 1);
        QCOMPARE(loaded, QImage(path));
        QCOMPARE(loaded.devicePixelRatio(), larger ? 2.0 : 1.0);
    }

    void drawingForEachRatio_data()
    {
        QTest::addColumn<bool>("withLarger");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("device");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("1: natural") << true << qreal(1) << QSize(6, 4) << kRed;
        QTest::newRow("2: larger") << true << qreal(2) << QSize(12, 8) << kBlue;
        QTest::newRow("1.25: larger, shrunk") << true << qreal(1.25) << QSize(8, 5) << kBlue;
        QTest::newRow("1.5: larger, shrunk") << true << qreal(1.5) << QSize(9, 6) << kBlue;
        QTest::newRow("3: larger, enlarged") << true << qreal(3) << QSize(18, 12) << kBlue;
        QTest::newRow("0.5: natural, shrunk") << true << qreal(0.5) << QSize(3, 2) << kRed;
        QTest::newRow("2 without a larger drawing") << false << qreal(2) << QSize(12, 8) << kRed;
        QTest::newRow("1.5 without a larger drawing") << false << qreal(1.5) << QSize(9, 6) << kRed;
    }
    void drawingForEachRatio()
    {
        QFETCH(bool, withLarger);
        QFETCH(qreal, ratio);
        QFETCH(QSize, device);
        QFETCH(QRgb, colour);
        const platform::Picture picture(withLarger ? both : naturalOnly);
        const QPixmap& pixmap = picture.forRatio(ratio);
        const qint64 drawn = pixmap.cacheKey();
        QCOMPARE(pixmap.size(), device);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QVERIFY(allOf(pixmap, colour));
        QCOMPARE(picture.size(), kNatural);
        // Asked again, the same drawing, not loaded or scaled anew.
        QCOMPARE(picture.forRatio(ratio).cacheKey(), drawn);
    }

    // Painted at a ratio of 1, a picture gives the pixels of its drawing converted as a whole,
    // wherever it is placed and through any clip, and nothing outside the clip; painted again
    // (a window exposed anew) the same. The background is larger than a band of rows.
    void paintsTheStoredDrawing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QRect>("clip");
        const QString background = QStringLiteral(":/pictures/background.bmp");
        QTest::newRow("whole") << background << QPoint(0, 0) << QRect();
        QTest::newRow("moved") << background << QPoint(7, 3) << QRect();
        QTest::newRow("clipped") << background << QPoint(0, 0) << QRect(10, 101, 300, 250);
        QTest::newRow("moved, clipped") << background << QPoint(-5, 9) << QRect(1, 200, 611, 3);
        QTest::newRow("about, clipped")
            << ":/pictures/about.bmp" << QPoint(2, 2) << QRect(0, 50, 60, 200);
    }
    void paintsTheStoredDrawing()
    {
        QFETCH(QString, path);
        QFETCH(QPoint, topLeft);
        QFETCH(QRect, clip);
        const QImage drawing = QPixmap(path).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!drawing.isNull());
        const QRgb unpainted = qRgb(255, 0, 255);
        QImage expected(640, 400, QImage::Format_RGB32);
        expected.fill(unpainted);
        const QRect shown = clip.isNull() ? expected.rect() : clip;
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            for (int x = shown.left(); x <= shown.right(); ++x) {
                const QPoint at = QPoint(x, y) - topLeft;
                if (drawing.rect().contains(at)) {
                    expected.setPixel(x, y, drawing.pixel(at));
                }
            }
        }
        const platform::Picture picture(path);
        for (int time = 0; time < 2; ++time) {
            QImage painted(expected.size(), QImage::Format_RGB32);
            painted.fill(unpainted);
            QPainter painter(&painted);
            if (!clip.isNull()) {
                painter.setClipRect(clip);
            }
            picture.paint(painter, topLeft);
            painter.end();
            QCOMPARE(painted, expected);
        }
    }

    // A BMP is painted over its own bytes only where it is an uncompressed bottom-up 8-bit file
    // whose rows start at a 32-bit aligned address, as Qt requires of an image over external
    // memory; any other file is read by Qt's reader, and one that cannot be read fails with a
    // warning and paints nothing.
    void readsInPlaceOrFallsBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("shift"); // bytes from an aligned address to where the file starts
        QTest::addColumn<bool>("inPlace");
        // Qt's reader gives the fixture's picture (else whatever it makes of the file, or
        // nothing).
        QTest::addColumn<bool>("readable");
        QTest::newRow("8-bit, rows aligned") << bmpFile({}) << 0 << true << true;
        QTest::newRow("8-bit, rows right after the palette, misaligned")
            << bmpFile({.gap = 0}) << 0 << false << true;
        QTest::newRow("8-bit, file at a misaligned address") << bmpFile({}) << 2 << false << true;
        QTest::newRow("8-bit, misaligned twice over: aligned address")
            << bmpFile({.gap = 0}) << 2 << true << true;
        QTest::newRow("4-bit") << bmpFile({.bits = 4}) << 0 << false << true;
        QTest::newRow("top-down rows") << bmpFile({.topDown = true}) << 0 << false << true;
        QTest::newRow("run-length coded") << bmpFile({.compression = 1}) << 0 << false << true;
        QTest::newRow("bit fields") << bmpFile({.compression = 3}) << 0 << false << false;
        QTest::newRow("rows cut short") << bmpFile({.cut = 3}) << 0 << false << false;
        QTest::newRow("header cut short") << bmpFile({}).left(40) << 0 << false << false;
        QTest::newRow("not a BMP") << QByteArray("PM") + bmpFile({}).mid(2) << 0 << false << false;
    }
    void readsInPlaceOrFallsBack()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, shift);
        QFETCH(bool, inPlace);
        QFETCH(bool, readable);
        std::vector<quint32> memory(size_t(file.size()) / 4 + 2);
        uchar* data = reinterpret_cast<uchar*>(memory.data()) + shift;
        std::memcpy(data, file.constData(), size_t(file.size()));
        const QImage image = platform::Picture::inPlace(data, file.size());
        QCOMPARE(!image.isNull(), inPlace);
        if (inPlace) {
            // Over the bytes themselves, bottom row first as the file holds them.
            QVERIFY(image.constBits() > data && image.constBits() < data + file.size());
            QCOMPARE(image.mirrored().convertToFormat(QImage::Format_RGB32), fixtureImage());
        }

        // A file's picture is read by Qt's reader, whatever the file.
        const QString path =
            dir.filePath(QStringLiteral("fixture-%1.bmp").arg(QTest::currentDataTag()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();
        const platform::Picture picture(path);
        QImage expected(kFixtureSize, QImage::Format_RGB32);
        expected.fill(qRgb(255, 0, 255));
        const QImage reading = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (readable) {
            QCOMPARE(reading, fixtureImage());
        }
        if (reading.isNull()) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("picture .* cannot be read")));
        } else {
            QPainter(&expected).drawImage(0, 0, reading);
        }
        QCOMPARE(painted(picture, kFixtureSize), expected);
        if (readable) {
            QCOMPARE(picture.size(), kFixtureSize);
        }
    }

    // The program's background is painted over the resource's own bytes, the microscope (4 bits
    // a pixel, a depth Qt has no image format for) from Qt's reading.
    void programPicturesInPlace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("background") << ":/pictures/background.bmp" << true;
        QTest::newRow("about") << ":/pictures/about.bmp" << false;
    }
    void programPicturesInPlace()
    {
        QFETCH(QString, path);
        QFETCH(bool, inPlace);
        const QResource resource(path);
        QVERIFY(resource.isValid());
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        const QImage image = platform::Picture::inPlace(resource.data(), resource.size());
        QCOMPARE(!image.isNull(), inPlace);
        if (inPlace) {
            QVERIFY(image.constBits() > resource.data());
            QCOMPARE(image.mirrored().convertToFormat(QImage::Format_RGB32),
                     QImage(path).convertToFormat(QImage::Format_RGB32));
        }
    }

    // The size comes from the header, before anything is painted and whatever the ratio.
    void sizeFromTheHeader_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("background") << ":/pictures/background.bmp" << QSize(612, 370);
        QTest::newRow("about") << ":/pictures/about.bmp" << QSize(133, 183);
        QTest::newRow("none") << ":/pictures/none.bmp" << QSize();
    }
    void sizeFromTheHeader()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QCOMPARE(platform::Picture(path).size(), size);
    }

    // A drawing that could not be read is not read again at the next paint: it fails once, with
    // one warning, and stays failed.
    void failedReadIsNotRepeated()
    {
        const QString path = dir.filePath(QStringLiteral("later.bmp"));
        const platform::Picture picture(path);
        QImage nothing(kFixtureSize, QImage::Format_RGB32);
        nothing.fill(qRgb(255, 0, 255));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("picture .* cannot be read")));
        QCOMPARE(painted(picture, kFixtureSize), nothing);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bmpFile({})) > 0);
        file.close();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cannot be read")));
        QCOMPARE(painted(picture, kFixtureSize), nothing);
        QVERIFY(picture.forRatio(1).isNull());
    }

    void switchesBetweenRatios()
    {
        const platform::Picture picture(both);
        QVERIFY(allOf(picture.forRatio(1.5), kBlue));
        QVERIFY(allOf(picture.forRatio(1), kRed));
        QCOMPARE(picture.forRatio(1.25).size(), QSize(8, 5));
        QCOMPARE(picture.forRatio(2).size(), QSize(12, 8));
    }

    void iconAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {32, 64, 128, 256}) {
            QTest::newRow(qPrintable(QString::number(size))) << size;
        }
    }
    void iconAtEverySize()
    {
        QFETCH(int, size);
        const QIcon icon = platform::programIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The drawing of that size itself, not another one scaled.
        const QImage drawn(QStringLiteral(":/committed/icon-%1.png").arg(size));
        QVERIFY(!drawn.isNull());
        QCOMPARE(icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(drawn.format()),
                 drawn);
    }

    // Between drawings the next larger one is shrunk; above the largest, the largest is given as
    // it is, never enlarged.
    void iconBetweenDrawings_data()
    {
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("drawing");
        QTest::addColumn<int>("given");
        QTest::newRow("16 from 32") << 256 << 16 << 32 << 16;
        QTest::newRow("48 from 64") << 256 << 48 << 64 << 48;
        QTest::newRow("200 from 256") << 256 << 200 << 256 << 200;
        QTest::newRow("512: 256 as it is") << 256 << 512 << 256 << 256;
        QTest::newRow("100 of up to 64: 64 as it is") << 64 << 100 << 64 << 64;
    }
    void iconBetweenDrawings()
    {
        QFETCH(int, largest);
        QFETCH(int, asked);
        QFETCH(int, drawing);
        QFETCH(int, given);
        const QIcon icon = platform::programIcon(largest);
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
        const QImage drawn(QStringLiteral(":/committed/icon-%1.png").arg(drawing));
        const QImage expected =
            drawn.scaled(given, given, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage served =
            icon.pixmap(QSize(asked, asked), 1.0).toImage().convertToFormat(drawn.format());
        QCOMPARE(served.size(), expected.size());
        // Premultiplied on the way, a channel may round one step apart.
        int worst = 0;
        for (int y = 0; y < served.height(); ++y) {
            for (int x = 0; x < served.width(); ++x) {
                const QRgb a = served.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b),
                                    qAlpha(a) - qAlpha(b)}) {
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("a channel %1 apart").arg(worst)));
    }

    // A disabled icon is the style's greyed form of the normal one, as for any drawn icon.
    void disabledIcon()
    {
        const QIcon icon = platform::programIcon();
        const QPixmap normal = icon.pixmap(QSize(32, 32), 1.0);
        const QPixmap disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled);
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QImage expected =
            QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option).toImage();
        QVERIFY(disabled.toImage() != normal.toImage());
        QCOMPARE(disabled.toImage(), expected);
    }

    void iconUpToALargestSize_data()
    {
        QTest::addColumn<int>("largest");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("32") << 32 << QList<QSize>{{32, 32}};
        QTest::newRow("64") << 64 << QList<QSize>{{32, 32}, {64, 64}};
        QTest::newRow("100, between drawings") << 100 << QList<QSize>{{32, 32}, {64, 64}};
        QTest::newRow("256") << 256 << QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}};
    }
    void iconUpToALargestSize()
    {
        QFETCH(int, largest);
        QFETCH(QList<QSize>, sizes);
        QCOMPARE(platform::programIcon(largest).availableSizes(), sizes);
    }

    // Offscreen, at a device pixel ratio of 1, with no icon theme that has the program's icon:
    // title bars at 1 and 2 are served, nothing larger.
    void windowIconForTheScreens()
    {
        QCOMPARE(platform::windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    }

    // Painted into a title bar's 32 logical pixels, the window icon is the drawing for the
    // device's pixels: at a ratio of 2 the 64-pixel drawing, not the 32-pixel one enlarged.
    void windowIconAtTheDevicesResolution_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("drawing");
        QTest::newRow("1") << qreal(1) << 32;
        QTest::newRow("2") << qreal(2) << 64;
    }
    void windowIconAtTheDevicesResolution()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, drawing);
        const QImage drawn = QImage(QStringLiteral(":/committed/icon-%1.png").arg(drawing))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(0, 0, drawn);
        QImage title(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        title.setDevicePixelRatio(ratio);
        title.fill(Qt::white);
        QPainter painter(&title);
        platform::windowIcon().paint(&painter, QRect(0, 0, 32, 32));
        painter.end();
        title.setDevicePixelRatio(1);
        QCOMPARE(title, expected);
    }
};

PERIODNI_WIDGET_TEST_MAIN(PictureTest)
#include "picture_test.moc"
