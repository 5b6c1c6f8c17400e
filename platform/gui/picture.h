// SPDX-License-Identifier: GPL-3.0-or-later
// The program's embedded pictures at every device pixel ratio, loaded in this one place.
//
// Each picture is a Qt resource under ":/pictures/" at its natural size and, under the same name
// with "@2x" before the extension, drawn again at twice that size for high-resolution screens.
// A drawing is read once, when it is first needed, as the format its name ends in; a drawing that
// cannot be read is reported once and not read again. Painted at a ratio of 1, the natural
// drawing is kept as it is stored (over the resource's own bytes where Qt allows an image there,
// else a palette copy: a quarter of a converted pixmap's memory) and converted a few rows at a
// time as it is painted; at other ratios the drawing that suits the ratio is converted once into a
// pixmap of the screen's own pixel format, so that painting it is a plain copy, pixel for pixel:
// at 2 the large drawing, and at any other ratio the nearest larger drawing scaled smoothly, so
// that no line of it comes out thicker in one place than another. Its size in logical pixels is
// the natural size whatever the ratio, read from the file's header.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

namespace platform {

class Picture {
public:
    // `path` names the natural-size picture, a resource such as ":/pictures/background.bmp" or a
    // file, read as the format its name ends in.
    explicit Picture(QString path);

    // The picture for `ratio` device pixels per logical pixel, with that device pixel ratio set.
    // Loaded on first use; a scaled one is kept for the last ratio asked for. Without a larger
    // drawing the natural one is scaled for every ratio.
    const QPixmap& forRatio(qreal ratio) const;
    // The natural size in logical pixels, from the natural drawing's header; empty if it cannot
    // be read.
    QSize size() const;
    // Paints the picture at its natural size with its top-left corner at `topLeft`, only as much
    // of it as the painter's clip lets through.
    void paint(QPainter& painter, QPoint topLeft) const;

    // The file of the drawing at `scale` times the natural size (1 or 2): "@2x" goes before the
    // extension of the file's own name, or after a name without one.
    static QString file(const QString& path, int scale);
    // The image in that file as it is stored, with its device pixel ratio set; null if it
    // cannot be read.
    static QImage load(const QString& path, int scale, QString* error = nullptr);
    // An uncompressed bottom-up 8-bit BMP file of `size` bytes at `data` as an image over those
    // bytes, rows in the file's order (bottom to top), no pixel copied; null for any other file,
    // and where the rows do not start at a 32-bit aligned address, as Qt requires of an image
    // over external memory. The bytes must outlive the image.
    static QImage inPlace(const uchar* data, qint64 size);

private:
    // The drawing at `scale` times the natural size, converted on first use; null if there is
    // none.
    const QPixmap& drawing(int scale) const;
    // The natural-size drawing as it is stored, read on first use only: over the resource's own
    // bytes where it can be, then upside down, as a BMP file orders its rows; else by Qt's
    // reader. Null if it cannot be read.
    const QImage& stored() const;
    // The part `rows` of the stored drawing, upright.
    QImage storedRows(const QRect& rows) const;

    QString path_;
    mutable QImage stored_;
    mutable bool storedRead_ = false;
    mutable bool storedBottomUp_ = false;
    mutable QPixmap natural_;
    mutable bool naturalConverted_ = false;
    mutable QPixmap doubled_;
    mutable bool doubledRead_ = false;
    mutable QPixmap scaled_;
    mutable qreal scaledRatio_ = 0;
};

// The microscope icon as drawn at each of its sizes from 32 up to `largest` pixels (256 at most):
// a plain QIcon of those pixmaps, which serves every other size as Qt does.
QIcon programIcon(int largest = 256);

// The window icon: the program's own drawings, only the sizes up to the first one at least twice
// the title bar's 32 pixels at the highest device pixel ratio of the screens there are, since
// every size a window's icon has is handed to the window system with it. Menus, launchers and
// docks take the larger sizes from the icon theme, where the program's icon is installed.
QIcon windowIcon();

} // namespace platform
