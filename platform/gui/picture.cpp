// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

Picture::Picture(QString path)
    : path_(std::move(path))
{
}

QString Picture::file(const QString& path, int scale)
{
    if (scale == 1) {
        return path;
    }
    // Only a dot in the file's own name starts its extension.
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= path.lastIndexOf(QLatin1Char('/'))) {
        dot = path.size();
    }
    return path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

QImage Picture::load(const QString& path, int scale)
{
    const QString name = file(path, scale);
    // Read as the format the name ends in, by the reader built into Qt for it: no plugin is
    // looked for and no other reader tried on the data.
    QImageReader reader(name, QFileInfo(name).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    image.setDevicePixelRatio(scale);
    return image;
}

namespace {

// An uncompressed 8-bit BMP resource as an image over the resource's own bytes, in the file's
// order of rows (bottom to top), so that no copy of its pixels is made; null for any other file.
// Qt's reader makes a copy, which stays in every running copy of the program.
QImage storedBottomUp(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
        return {};
    }
    const uchar* data = resource.data();
    const qint64 size = resource.size();
    auto number = [&](qint64 at, int bytes) -> qint64 {
        qint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = value << 8 | data[at + i];
        }
        return value;
    };
    constexpr qint64 kInfo = 14; // the file header's size; the information header follows
    if (size < kInfo + 40 || data[0] != 'B' || data[1] != 'M') {
        return {};
    }
    const qint64 pixels = number(10, 4);
    const qint64 infoSize = number(kInfo, 4);
    const qint64 width = number(kInfo + 4, 4);
    const qint64 height = number(kInfo + 8, 4); // top to bottom if negative: left to the reader
    const qint64 bits = number(kInfo + 14, 2);
    const qint64 compression = number(kInfo + 16, 4);
    const qint64 colours = number(kInfo + 32, 4) == 0 ? 256 : number(kInfo + 32, 4);
    const qint64 stride = (width * bits + 31) / 32 * 4;
    const qint64 palette = kInfo + infoSize;
    if (infoSize < 40 || bits != 8 || compression != 0 || width <= 0 || width > 0x7fff ||
        height <= 0 || height > 0x7fff || colours > 256 || palette + 4 * colours > pixels ||
        pixels + stride * height > size) {
        return {};
    }
    QList<QRgb> table;
    for (qint64 i = 0; i < colours; ++i) {
        const uchar* entry = data + palette + 4 * i; // blue, green, red, unused
        table.append(qRgb(entry[2], entry[1], entry[0]));
    }
    QImage image(data + pixels, int(width), int(height), stride, QImage::Format_Indexed8);
    image.setColorTable(table);
    return image;
}

} // namespace

const QImage& Picture::stored() const
{
    if (stored_.isNull()) {
        stored_ = storedBottomUp(path_);
        storedBottomUp_ = !stored_.isNull();
        if (!storedBottomUp_) {
            stored_ = load(path_, 1);
        }
    }
    return stored_;
}

QImage Picture::storedRows(const QRect& rows) const
{
    if (!storedBottomUp_) {
        return stored_.copy(rows);
    }
    const QRect mirrored(rows.left(), stored_.height() - 1 - rows.bottom(), rows.width(),
                         rows.height());
    return stored_.copy(mirrored).mirrored(false, true);
}

const QPixmap& Picture::drawing(int scale) const
{
    QPixmap& drawn = scale == 1 ? natural_ : doubled_;
    if (drawn.isNull()) {
        // Converted here, once, into the screen's pixel format.
        drawn = QPixmap::fromImage(scale == 1 ? storedRows(stored().rect()) : load(path_, scale));
    }
    return drawn;
}

const QPixmap& Picture::forRatio(qreal ratio) const
{
    if (ratio == scaledRatio_) {
        return scaled_;
    }
    const QPixmap* source = &drawing(ratio > 1 ? 2 : 1);
    if (source->isNull()) {
        source = &drawing(1); // no larger drawing: the natural one serves every ratio
    }
    if (ratio == source->devicePixelRatio() || source->isNull()) {
        return *source;
    }
    // The nearest larger drawing brought to the device's resolution. Shrunk, it is averaged, so
    // each line of the drawing keeps one width along its length; enlarged by a whole factor it
    // keeps its pixels sharp, and by any other factor it is smoothed.
    const qreal factor = ratio / source->devicePixelRatio();
    const bool whole = factor > 1 && factor == std::floor(factor);
    const QSizeF logical = source->deviceIndependentSize();
    scaled_ = source->scaled(qRound(logical.width() * ratio), qRound(logical.height() * ratio),
                             Qt::IgnoreAspectRatio,
                             whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(ratio);
    scaledRatio_ = ratio;
    return scaled_;
}

QSize Picture::size() const
{
    if (!stored_.isNull()) {
        return stored_.size();
    }
    for (const QPixmap* drawn : {&natural_, &doubled_}) {
        if (!drawn->isNull()) {
            return drawn->deviceIndependentSize().toSize();
        }
    }
    return forRatio(qGuiApp->devicePixelRatio()).deviceIndependentSize().toSize();
}

void Picture::paint(QPainter& painter, QPoint topLeft) const
{
    const qreal ratio = painter.device()->devicePixelRatio();
    if (ratio != 1 || stored().isNull()) {
        painter.drawPixmap(topLeft, forRatio(ratio));
        return;
    }
    // At a ratio of 1 the stored drawing is converted to the screen's format in bands of rows, as
    // far as the clip reaches: the same pixels as from the converted pixmap, without keeping it.
    // A band stays under 64 K pixels, which Qt converts on the painting thread alone.
    const QImage& image = stored();
    QRect area(topLeft, image.size());
    if (painter.hasClipping()) {
        area &= painter.clipBoundingRect().toAlignedRect();
    }
    area.translate(-topLeft);
    const QImage::Format screen =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int band = std::max(1, 0xffff / std::max(1, area.width()));
    for (int y = area.top(); y <= area.bottom(); y += band) {
        const QRect rows(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y));
        painter.drawImage(topLeft + rows.topLeft(), storedRows(rows).convertToFormat(screen));
    }
}

namespace {

constexpr int kIconSizes[] = {32, 64, 128, 256};

// The microscope's drawings, read from the resources whenever a size is asked for and never kept:
// a window hands its icon to the window system when it is made, and a kept copy of the decoded
// drawings would stay in every running copy of the program. Served as an icon of drawn pixmaps
// serves them: the drawing of the size asked for, or the next larger one scaled down smoothly,
// or the largest one where none is large enough; never enlarged.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(int largest)
        : largest_(largest)
    {
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(largest_); }
    QString key() const override { return QStringLiteral("periodni-drawn"); }
    bool isNull() override { return sizes().isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> available;
        for (const int size : sizes()) {
            available.append(QSize(size, size));
        }
        return available;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int drawn = drawingFor(size);
        return drawn == 0 ? QSize() : QSize(drawn, drawn).boundedTo(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int drawn = drawingFor(size);
        if (drawn == 0 || size.isEmpty()) {
            return {};
        }
        // Kept as they are (unpremultiplied ARGB), the form window systems take icons in.
        QPixmap pixmap = QPixmap::fromImage(
            Picture::load(QStringLiteral(":/pictures/icon-%1.png").arg(drawn), 1),
            Qt::NoFormatConversion);
        pixmap.setDevicePixelRatio(1);
        if (drawn > size.width() || drawn > size.height()) {
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode != QIcon::Normal) {
            // Disabled and selected icons as the style draws them from the normal one.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull()) {
                pixmap = generated;
            }
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, drawn);
    }

private:
    QList<int> sizes() const
    {
        QList<int> available;
        for (const int size : kIconSizes) {
            if (size <= largest_) {
                available.append(size);
            }
        }
        return available;
    }

    // The size of the drawing that serves `size`; 0 if there is none.
    int drawingFor(const QSize& size) const
    {
        const QList<int> available = sizes();
        for (const int drawn : available) {
            if (drawn >= size.width() && drawn >= size.height()) {
                return drawn;
            }
        }
        return available.isEmpty() ? 0 : available.last();
    }

    int largest_;
};

} // namespace

QIcon programIcon(int largest)
{
    return QIcon(new DrawnIconEngine(largest));
}

QIcon windowIcon()
{
    qreal ratio = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    const qreal wanted = 2 * 32 * ratio;
    for (const int size : kIconSizes) {
        if (size >= wanted) {
            return programIcon(size);
        }
    }
    return programIcon();
}

} // namespace platform
