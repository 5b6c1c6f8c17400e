// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

namespace ui {

QLabel* createLabel(QWidget* parent, const QString& name, const QRect& place,
                    const QColor& background, Qt::Alignment alignment, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
    label->setPalette(palette);
    return label;
}

QWidget* createFilledRect(QWidget* parent, const QString& name, const QRect& place,
                          const QColor& colour)
{
    auto* rect = new QWidget(parent);
    rect->setObjectName(name);
    rect->setGeometry(place);
    rect->setAutoFillBackground(true);
    QPalette palette = rect->palette();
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

void PictureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), pixmap());
}

PictureSurface::PictureSurface(const QPixmap& picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
{
}

void PictureSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), picture_);
}

} // namespace ui
