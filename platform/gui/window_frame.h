// SPDX-License-Identifier: GPL-3.0-or-later
// The border and title bar a window draws itself where the windowing system draws none of its
// own and the toolkit's would offer more than the window allows (Wayland). It is a fixed single
// border as elsewhere: the window's icon and title, and a close box; no minimize or maximize
// button, and a double click on the title changes nothing. A click on the icon, or a right click
// on the bar, opens the compositor's window menu where the compositor offers one.
//
// The frame is a child of the window that covers it whole, below every other child; the window's
// contents margins leave the border and the title bar free, so its layout, and the client area
// inside it, keep their sizes. The frame keeps the window's smallest size at its layout's (with
// the border and the title bar); in a larger window, which a compositor may insist on, the
// frame and the layout stand in the middle, and the window's background colour around them. The
// title bar is drawn by the application's style, as the style draws it for a window inside a
// window, in the application's colours, not the window's own.
#pragma once

#include <QStyle>
#include <QWidget>

class QStyleOptionTitleBar;

namespace platform {

class WindowFrame : public QWidget {
    Q_OBJECT

public:
    // Frames `window`, which it becomes a child of; call before the window's other children
    // are created, so that the frame stays below them.
    explicit WindowFrame(QWidget* window);

    // The title bar as the style sees it: its place, the window's title and state, the parts
    // under the mouse and held down.
    QStyleOptionTitleBar titleBarOption() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    int borderWidth() const;
    int titleBarHeight() const;
    QStyle::SubControl partAt(const QPoint& point) const;
    void fitToWindow();
    void coverWindow();
    QSize designedSize() const;

    QMargins frameMargins_; // the border and the title bar around the client area
    bool shown_ = false;

    QStyle::SubControl hovered_ = QStyle::SC_None;
    QStyle::SubControl pressed_ = QStyle::SC_None;
};

} // namespace platform
