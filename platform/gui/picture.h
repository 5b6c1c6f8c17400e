// SPDX-License-Identifier: GPL-3.0-or-later
// The program's embedded pictures at every device pixel ratio, loaded in this one place.
//
// Each picture is a Qt resource under ":/pictures/" at its natural size and, under the same name
// with "@2x" before the extension, drawn again at twice that size for high-resolution screens.
// A drawing is read when it is first needed, as the format its name ends in, and converted once
// into a pixmap of the screen's own pixel format, so that painting it is a plain copy; painted at
// a ratio of 1, the natural drawing is instead kept as it is stored (a quarter of the pixmap's
// memory for the palette pictures) and converted a few rows at a time as it is painted. A Picture
// hands out the drawing that suits a ratio, already at the device's resolution, so it is painted
// pixel for pixel: at 1 the natural-size file exactly as it is, at 2 the large drawing, and at any
// other ratio the nearest larger drawing scaled smoothly, so that no line of it comes out thicker
// in one place than another. Its size in logical pixels is the natural size whatever the ratio.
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
    // The natural size in logical pixels.
    QSize size() const;
    // Paints the picture at its natural size with its top-left corner at `topLeft`, only as much
    // of it as the painter's clip lets through.
    void paint(QPainter& painter, QPoint topLeft) const;

    // The file of the drawing at `scale` times the natural size (1 or 2): "@2x" goes before the
    // extension of the file's own name, or after a name without one.
    static QString file(const QString& path, int scale);
    // The image in that file as it is stored, with its device pixel ratio set; null if it
    // cannot be read.
    static QImage load(const QString& path, int scale);

private:
    // The drawing at `scale` times the natural size, loaded on first use; null if there is none.
    const QPixmap& drawing(int scale) const;
    // The natural-size drawing as it is stored, loaded on first use: over the resource's own
    // bytes where it can be, then upside down, as a BMP file orders its rows.
    const QImage& stored() const;
    // The part `rows` of the stored drawing, upright.
    QImage storedRows(const QRect& rows) const;

    QString path_;
    mutable QImage stored_;
    mutable bool storedBottomUp_ = false;
    mutable QPixmap natural_;
    mutable QPixmap doubled_;
    mutable QPixmap scaled_;
    mutable qreal scaledRatio_ = 0;
};

// The microscope icon drawn at each of its sizes, 32 to 256 pixels, for window title bars and
// task bars at any scale; with `largest`, only the drawings no larger than that. A drawing is
// read from the resources each time a pixmap is asked for, and not kept.
QIcon programIcon(int largest = 256);

// The window icon for the screens there are: the drawings up to the first one at least twice
// the title bar's 32 pixels at the highest device pixel ratio, since every drawing a window
// carries is handed to the window system with it (a quarter of a megabyte for the 256-pixel one).
// Menus, launchers and docks take the larger sizes from the installed icon theme.
QIcon windowIcon();

} // namespace platform
