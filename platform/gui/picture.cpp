// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QResource>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iterator>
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

QImage Picture::load(const QString& path, int scale, QString* error)
{
    const QString name = file(path, scale);
    if (!QFile::exists(name)) {
        if (error) {
            *error = QStringLiteral("there is no such file");
        }
        return {};
    }
    // Read as the format the name ends in, by the reader built into Qt for it: no plugin is
    // looked for and no other reader tried on the data.
    QImageReader reader(name, QFileInfo(name).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() && error) {
        *error = reader.errorString();
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QImage Picture::inPlace(const uchar* data, qint64 size)
{
    auto number = [&](qint64 at, int bytes) -> qint64 {
        qint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = value << 8 | data[at + i];
        }
        return value;
    };
    constexpr qint64 kInfo = 14; // the file header's size; the information header follows
    if (!data || size < kInfo + 40 || data[0] != 'B' || data[1] != 'M') {
        return {};
    }
    const qint64 pixels = number(10, 4);
    const qint64 infoSize = number(kInfo, 4);
    const qint64 width = number(kInfo + 4, 4);
    // Signed: top to bottom if negative, which is left to Qt's reader.
    const qint64 height = qint32(quint32(number(kInfo + 8, 4)));
    const qint64 bits = number(kInfo + 14, 2);
    const qint64 compression = number(kInfo + 16, 4);
    const qint64 colours = number(kInfo + 32, 4) == 0 ? 256 : number(kInfo + 32, 4);
    const qint64 stride = (width * bits + 31) / 32 * 4;
    const qint64 palette = kInfo + infoSize;
    if (infoSize < 40 || bits != 8 || compression != 0 || width <= 0 || width > 0x7fff ||
        height <= 0 || height > 0x7fff || colours > 256 || palette + 4 * colours > pixels ||
        pixels > size || stride * height > size - pixels) {
        return {};
    }
    // Qt paints an image over external memory only from 32-bit aligned rows (the stride of a
    // BMP's rows is a multiple of four bytes, so the first row decides).
    if (reinterpret_cast<quintptr>(data + pixels) % alignof(quint32) != 0) {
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

const QImage& Picture::stored() const
{
    if (!storedRead_) {
        storedRead_ = true;
        // Qt's reader makes a copy, which stays in every running copy of the program.
        const QResource resource(path_);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            stored_ = inPlace(resource.data(), resource.size());
        }
        storedBottomUp_ = !stored_.isNull();
        if (!storedBottomUp_) {
            QString error;
            stored_ = load(path_, 1, &error);
            if (stored_.isNull()) {
                qWarning("The picture %s cannot be read: %s", qPrintable(path_), qPrintable(error));
            }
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
    // Converted here, once, into the screen's pixel format; a drawing that is not there is not
    // looked for again.
    if (scale == 1) {
        if (!naturalConverted_) {
            naturalConverted_ = true;
            if (!stored().isNull()) {
                natural_ = QPixmap::fromImage(storedRows(stored_.rect()));
            }
        }
        return natural_;
    }
    if (!doubledRead_) {
        doubledRead_ = true;
        doubled_ = QPixmap::fromImage(load(path_, scale));
    }
    return doubled_;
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
    // The header says it; the pixels are read only when they are painted.
    if (!QFile::exists(path_)) {
        return {};
    }
    QImageReader reader(path_, QFileInfo(path_).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    return size.isValid() ? size : QSize();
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
    // A band stays under 16 K pixels: Qt converts it on the painting thread alone, and the C
    // library takes its converted rows from one block of its heap, reused band after band (a
    // larger band's rows would be mapped as new memory and given back, band by band).
    const QImage& image = stored();
    QRect area(topLeft, image.size());
    if (painter.hasClipping()) {
        area &= painter.clipBoundingRect().toAlignedRect();
    }
    area.translate(-topLeft);
    const QImage::Format screen =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int band = std::max(1, 0x3fff / std::max(1, area.width()));
    for (int y = area.top(); y <= area.bottom(); y += band) {
        const QRect rows(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y));
        painter.drawImage(topLeft + rows.topLeft(), storedRows(rows).convertToFormat(screen));
    }
}

namespace {

constexpr int kIconSizes[] = {32, 64, 128, 256};

} // namespace

QIcon programIcon(int largest)
{
    QIcon icon;
    for (const int size : kIconSizes) {
        if (size <= largest) {
            // Kept as they are (unpremultiplied ARGB), the form window systems take icons in.
            icon.addPixmap(QPixmap::fromImage(
                Picture::load(QStringLiteral(":/pictures/icon-%1.png").arg(size), 1),
                Qt::NoFormatConversion));
        }
    }
    return icon;
}

QIcon windowIcon()
{
    qreal ratio = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    const qreal wanted = 2 * 32 * ratio;
    int largest = kIconSizes[std::size(kIconSizes) - 1];
    for (const int size : kIconSizes) {
        if (size >= wanted) {
            largest = size;
            break;
        }
    }
    // The drawings themselves, not the icon theme's copy of them: looking the icon up in the
    // theme loads the theme's index and image plugins into every running copy, for the same
    // picture the program draws.
    return programIcon(largest);
}

} // namespace platform
