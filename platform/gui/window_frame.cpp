// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_frame.h"

#include "compositor.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QWindow>

namespace platform {

namespace {

// What the title bar offers, whatever else the window's flags say: the icon, the title and the
// close box.
constexpr Qt::WindowFlags kTitleBarParts =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

WindowFrame::WindowFrame(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("windowFrame"));
    setMouseTracking(true); // the close box lights up under the mouse
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    fitToWindow();
}

QFont WindowFrame::titleFont() const
{
    QFont title = font(); // the window's own
    title.setBold(true);
    return title;
}

int WindowFrame::borderWidth() const
{
    return style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}

int WindowFrame::titleBarHeight() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.titleBarFlags = kTitleBarParts;
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
}

QStyleOptionTitleBar WindowFrame::titleBarOption() const
{
    const QWidget* framed = window();
    QStyleOptionTitleBar option;
    option.initFrom(this);
    // The desktop's colours, not the ones the window sets for its client area.
    option.palette = QApplication::palette();
    const bool active = framed->isActiveWindow();
    option.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
    option.state.setFlag(QStyle::State_Active, active);
    option.titleBarState = int(framed->windowState());
    if (active) {
        option.titleBarState |= QStyle::State_Active; // where the styles look for it
    }
    const int border = borderWidth();
    option.rect = QRect(border, border, width() - 2 * border, titleBarHeight());
    option.titleBarFlags = kTitleBarParts;
    option.icon = framed->windowIcon();
    option.subControls = QStyle::SC_All;
    option.activeSubControls = hovered_;
    option.state.setFlag(QStyle::State_MouseOver, hovered_ != QStyle::SC_None);
    option.state.setFlag(QStyle::State_Sunken, pressed_ != QStyle::SC_None && pressed_ == hovered_);
    const int labelWidth =
        style()
            ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, this)
            .width();
    option.fontMetrics = QFontMetrics(titleFont());
    option.text = option.fontMetrics.elidedText(framed->windowTitle(), Qt::ElideRight, labelWidth);
    return option;
}

QStyle::SubControl WindowFrame::partAt(const QPoint& point) const
{
    const QStyleOptionTitleBar option = titleBarOption();
    if (!option.rect.contains(point)) {
        return QStyle::SC_None;
    }
    const QStyle::SubControl part =
        style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, point, this);
    // The close box is a button and the icon opens the window menu; the rest of the bar moves
    // the window.
    if (part == QStyle::SC_TitleBarCloseButton || part == QStyle::SC_TitleBarSysMenu) {
        return part;
    }
    return QStyle::SC_TitleBarLabel;
}

void WindowFrame::fitToWindow()
{
    const int border = borderWidth();
    frameMargins_ = QMargins(border, border + titleBarHeight(), border, border);
    coverWindow();
    lower();
}

QSize WindowFrame::designedSize() const
{
    // The layout's contents inside the border and the title bar. A window without a layout
    // (yet) is as large as it is.
    const QWidget* framed = window();
    const QLayout* layout = framed->layout();
    if (!layout) {
        return framed->size();
    }
    const QMargins margins = framed->contentsMargins();
    return layout->totalMinimumSize() -
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom()) +
           QSize(frameMargins_.left() + frameMargins_.right(),
                 frameMargins_.top() + frameMargins_.bottom());
}

void WindowFrame::coverWindow()
{
    QWidget* framed = window();
    // Only a layout that leaves the window's size free (see fixSizeToLayout()) needs the frame
    // to keep its smallest size and to centre it; any other makes the window its own size.
    const bool free =
        framed->layout() && framed->layout()->sizeConstraint() == QLayout::SetNoConstraint;
    const QSize designed = free ? designedSize() : framed->size();
    if (free && framed->minimumSize() != designed) {
        framed->setMinimumSize(designed); // may resize the window, which comes back here
        // The toolkit has sent its own hints again, without the largest size.
        QWindow* native = framed->windowHandle();
        if (native && native->isExposed()) {
            announceFixedSize(native, designed);
        }
    }
    // A larger window than designed (a kiosk's, or a state the compositor insists on): the
    // window at its own size in the middle, the rest in its background colour.
    const QSize extra = (framed->size() - designed).expandedTo(QSize(0, 0));
    const QPoint offset(extra.width() / 2, extra.height() / 2);
    framed->setContentsMargins(frameMargins_ + QMargins(offset.x(), offset.y(),
                                                        extra.width() - offset.x(),
                                                        extra.height() - offset.y()));
    // (New margins may have resized a window of fixed size already, and been followed here.)
    const QRect own(offset, (free ? designed : framed->size()).boundedTo(framed->size()));
    setGeometry(own);
    // The frame is only the border and the title bar: the client area inside is never its.
    setMask(QRegion(rect()) - QRegion(framed->contentsRect().translated(-own.topLeft())));
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!shown_) {
            // The window's first size is its own, not the toolkit's default for a window
            // without a size of its own.
            shown_ = true;
            window()->resize(designedSize());
        }
        coverWindow();
        break;
    case QEvent::LayoutRequest: // the layout's smallest size may have changed
        if (window()->layout() &&
            window()->layout()->sizeConstraint() == QLayout::SetNoConstraint) {
            coverWindow();
        }
        break;
    case QEvent::Resize:
        coverWindow();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WindowFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        fitToWindow();
    }
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void WindowFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border's inside, which the style leaves to the window's background, in the desktop's
    // colour rather than the window's own.
    const QPalette desktop = QApplication::palette();
    const bool active = window()->isActiveWindow();
    painter.fillRect(
        rect(), desktop.brush(active ? QPalette::Active : QPalette::Inactive, QPalette::Window));
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.palette = desktop;
    frame.state.setFlag(QStyle::State_Active, active);
    frame.lineWidth = borderWidth();
    frame.midLineWidth = 1;
    style()->drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter, this);
    const QStyleOptionTitleBar title = titleBarOption();
    painter.setFont(titleFont());
    style()->drawComplexControl(QStyle::CC_TitleBar, &title, &painter, this);
}

void WindowFrame::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QStyle::SubControl part = partAt(point);
    QWindow* native = window()->windowHandle();
    if (event->button() == Qt::RightButton && part != QStyle::SC_None &&
        part != QStyle::SC_TitleBarCloseButton && native) {
        // The compositor's window menu, where the pointer is, as on its own title bars.
        showWindowMenu(native, mapTo(window(), point));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (part == QStyle::SC_TitleBarCloseButton) {
        pressed_ = part;
        update();
    } else if (part == QStyle::SC_TitleBarSysMenu && native) {
        // The control menu under the icon.
        const QStyleOptionTitleBar option = titleBarOption();
        const QRect icon =
            style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, this);
        showWindowMenu(native, mapTo(window(), icon.bottomLeft()));
    } else if (part == QStyle::SC_TitleBarLabel && native) {
        // The compositor moves the window; nothing else can place it under Wayland.
        native->startSystemMove();
    }
}

void WindowFrame::mouseMoveEvent(QMouseEvent* event)
{
    const QStyle::SubControl part = partAt(event->position().toPoint());
    const QStyle::SubControl hovered =
        part == QStyle::SC_TitleBarCloseButton ? part : QStyle::SC_None;
    if (hovered != hovered_) {
        hovered_ = hovered;
        update();
    }
}

void WindowFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pressed_ == QStyle::SC_None) {
        return;
    }
    const bool closing = partAt(event->position().toPoint()) == pressed_;
    pressed_ = QStyle::SC_None;
    update();
    if (closing) {
        window()->close(); // as the window system's close box: the window may refuse
    }
}

void WindowFrame::leaveEvent(QEvent*)
{
    if (hovered_ != QStyle::SC_None) {
        hovered_ = QStyle::SC_None;
        update();
    }
}

} // namespace platform
