// SPDX-License-Identifier: GPL-3.0-or-later
#include "push_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace platform {

// Both overrides build on QPushButton: a plain Enter becomes a click and other keys go to the
// base, while the focus mark is painted over the finished button.
PushButton::PushButton(const QString& text, QWidget* parent)
    : QPushButton(parent)
{
    setText(text);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that one is ignored; Ctrl+Enter and the like go to
    // the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // One pixel clear of the caption on each side, within the face.
    const QRect caption = fontMetrics().boundingRect(contents, Qt::AlignCenter, text());
    // drawRect puts its right and bottom lines one pixel past the QRect, hence the uneven margins:
    // a caption over columns 10 to 49 gets lines at 8 and 51.
    const QRect mark = caption.adjusted(-2, -1, 1, 0).intersected(contents.adjusted(0, 0, -1, -1));
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 0));
    painter.drawRect(mark);
}

} // namespace platform
