// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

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

const QImage& Picture::stored() const
{
    if (stored_.isNull()) {
        stored_ = load(path_, 1);
    }
    return stored_;
}

const QPixmap& Picture::drawing(int scale) const
{
    QPixmap& drawn = scale == 1 ? natural_ : doubled_;
    if (drawn.isNull()) {
        // Converted here, once, into the screen's pixel format.
        drawn = scale == 1 ? QPixmap::fromImage(stored()) : QPixmap::fromImage(load(path_, scale));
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
        painter.drawImage(topLeft + rows.topLeft(), image.copy(rows).convertToFormat(screen));
    }
}

namespace {

constexpr int kIconSizes[] = {32, 64, 128, 256};

} // namespace

QIcon programIcon(int largest)
{
    QIcon icon;
    for (const int size : kIconSizes) {
        if (size > largest) {
            break;
        }
        // Kept as they are (unpremultiplied ARGB), the form window systems take icons in.
        icon.addPixmap(
            QPixmap::fromImage(Picture::load(QStringLiteral(":/pictures/icon-%1.png").arg(size), 1),
                               Qt::NoFormatConversion));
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
    for (const int size : kIconSizes) {
        if (size >= wanted) {
            return programIcon(size);
        }
    }
    return programIcon();
}

} // namespace platform
