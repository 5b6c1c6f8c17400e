// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "catalogue.h"
#include "colours.h"
#include "navigation.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <utility>

namespace ui {

ElementButton::ElementButton(int atomicNumber, QWidget* parent)
    : PushButton(parent)
    , atomicNumber_(atomicNumber)
{
    setText(QString::fromLatin1(model::ElementSymbol(atomicNumber)));
}

void ElementButton::keyPressEvent(QKeyEvent* event)
{
    if (isTableArrow(*event)) {
        event->ignore(); // on to the window
        return;
    }
    PushButton::keyPressEvent(event);
}

QLabel* createLabel(QWidget* parent, const QString& name, const QRect& place,
                    const QColor& background, Qt::Alignment alignment, const QString& caption)
{
    auto* label = new OpaqueLabel(caption, background, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

OpaqueLabel::OpaqueLabel(const QString& caption, const QColor& background, QWidget* parent)
    : QLabel(parent)
    , background_(background)
{
    // Set here rather than by the toolkit's constructor, which would make an accessible
    // interface for a plain QLabel and keep it beside the label's own (see PushButton).
    setText(caption);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor OpaqueLabel::textColour(QPalette::ColorGroup group) const
{
    return legibleTextColour(background_,
                             QApplication::palette().color(group, QPalette::ButtonText));
}

void OpaqueLabel::paintEvent(QPaintEvent*)
{
    // A new colour scheme reaches the label as a palette change, which repaints it: the colours
    // are worked out anew at each painting.
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    QPalette colours = palette(); // shared, until the one colour below is set for this painting
    colours.setColor(colours.currentColorGroup(), QPalette::WindowText,
                     textColour(colours.currentColorGroup()));
    const int flags =
        int(QStyle::visualAlignment(layoutDirection(), alignment())) |
        (wordWrap() ? Qt::TextWordWrap : 0) |
        (text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), flags, colours, isEnabled(), text(),
                          QPalette::WindowText);
}

FilledRect::FilledRect(const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilledRect::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), colour_);
}

QWidget* createFilledRect(QWidget* parent, const QString& name, const QRect& place,
                          const QColor& colour)
{
    auto* rect = new FilledRect(colour, parent);
    rect->setObjectName(name);
    rect->setGeometry(place);
    return rect;
}

GroupFrame::GroupFrame(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GroupFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics metrics = fontMetrics();
    const QRect border = rect().adjusted(0, metrics.height() / 2, 0, 0);
    qDrawShadeRect(&painter, border, palette(), true, 1);

    const int indent = metrics.averageCharWidth();
    const QRect caption(indent, 0, metrics.horizontalAdvance(title()) + indent, metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

PictureLabel::PictureLabel(platform::Picture picture, QWidget* parent)
    : QLabel(parent)
    , picture_(std::move(picture))
{
    // No pixmap of its own: the picture paints itself, so it is held once.
}

void PictureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    picture_.paint(painter, QPoint(0, 0));
}

PictureSurface::PictureSurface(platform::Picture picture, QWidget* parent)
    : QWidget(parent)
    , picture_(std::move(picture))
{
    // It paints every pixel itself, so nothing is filled underneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureSurface::paintEvent(QPaintEvent* event)
{
    // The picture covers the whole surface (the window cuts it off at its right and bottom
    // edges). It is copied one rectangle of the exposed region at a time: painted through the
    // whole region at once, a region with a hole for every opaque child, the raster engine would
    // blend it span by span and start a pool of threads for that on the first frame.
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        picture_.paint(painter, QPoint(0, 0));
    }
}

} // namespace ui
