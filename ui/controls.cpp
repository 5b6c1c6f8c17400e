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
#include <qdrawutil.h>

#include <utility>

namespace ui {

ElementButton::ElementButton(int atomicNumber, QWidget* parent)
    : PushButton(parent)
    , atomicNumber_(atomicNumber)
{
    setText(QString::fromLatin1(model::ElementSymbol(atomicNumber)));
    describePanel({});
}

void ElementButton::describePanel(const QString& panel)
{
    QString description = QString::fromStdString(model::ElementName(atomicNumber_)) +
                          QStringLiteral(", ") + placeInTable(atomicNumber_);
    if (!panel.isEmpty()) {
        description += QStringLiteral("; INFO: ") + panel;
    }
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
    }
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
    setAutoFillBackground(true);
    applyColours();
}

QColor OpaqueLabel::textColour(QPalette::ColorGroup group) const
{
    return legibleTextColour(background_,
                             QApplication::palette().color(group, QPalette::ButtonText));
}

void OpaqueLabel::changeEvent(QEvent* event)
{
    // A new colour scheme reaches the label as a palette change; its own colours are set again
    // only when they differ, so the change this causes ends here.
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
    }
    QLabel::changeEvent(event);
}

void OpaqueLabel::applyColours()
{
    // Each group its own text colour: the toolkit draws a window's labels in the inactive
    // group's colours while another window is active, and in the disabled group's if disabled.
    QPalette colours;
    bool same = testAttribute(Qt::WA_SetPalette);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = textColour(group);
        colours.setColor(group, QPalette::Window, background_);
        colours.setColor(group, QPalette::WindowText, text);
        same = same && palette().color(group, QPalette::Window) == background_ &&
               palette().color(group, QPalette::WindowText) == text;
    }
    if (!same) {
        setPalette(colours);
    }
}

QWidget* createFilledRect(QWidget* parent, const QString& name, const QRect& place,
                          const QColor& colour)
{
    auto* rect = new QWidget(parent);
    rect->setObjectName(name);
    rect->setGeometry(place);
    rect->setAutoFillBackground(true);
    QPalette palette; // only the one colour: the rest follows the colour scheme
    palette.setColor(QPalette::Window, colour);
    rect->setPalette(palette);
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
