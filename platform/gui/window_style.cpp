// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include "compositor.h"
#include "window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The overflow arrow, drawn by the style itself whenever the button is painted.
class OverflowArrow : public QIconEngine {
public:
    explicit OverflowArrow(Qt::LayoutDirection direction)
        : direction_(direction)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QStyleOption option;
        option.rect = rect;
        // The arrow is chosen by direction below; a style would mirror it once more.
        option.direction = Qt::LeftToRight;
        option.palette = QApplication::palette();
        option.state = mode == QIcon::Disabled ? QStyle::State_None : QStyle::State_Enabled;
        const auto arrow = direction_ == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft
                                                         : QStyle::PE_IndicatorArrowRight;
        QApplication::style()->drawPrimitive(arrow, &option, painter);
    }

    // Transparent around the arrow (an engine's pixmap starts with undefined pixels).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new OverflowArrow(direction_); }

private:
    Qt::LayoutDirection direction_;
};

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton) {
            const bool rightToLeft = (option && option->direction == Qt::RightToLeft) ||
                                     (widget && widget->layoutDirection() == Qt::RightToLeft);
            return QIcon(new OverflowArrow(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

// The window manager or compositor decides in the end: a key binding or a menu may maximize any
// window, and a Wayland compositor ends a program whose maximized window is not drawn at exactly
// the size it offers. So a maximized or full-screen state is given up as soon as it is given,
// and any other size is put back at once; meanwhile the window is drawn at the size it was
// given. Under Wayland the toolkit keeps no maximum (see sizedByCompositor()), and the window
// announces its size to the compositor itself, each time it is exposed, as smallest and largest.
class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QWidget* window)
        : QObject(window)
        , window_(window)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) {
            // The window's native window under Wayland: it is exposed once its toplevel exists
            // and before its first frame, which is when the compositor reads the size.
            auto* native = static_cast<QWindow*>(watched);
            if (event->type() == QEvent::Expose && native->isExposed()) {
                announceFixedSize(native, window_->minimumSize());
            }
            return false;
        }
        QWidget* window = window_;
        if (event->type() == QEvent::Show && sizedByCompositor() && window->windowHandle()) {
            window->windowHandle()->installEventFilter(this);
        } else if (event->type() == QEvent::WindowStateChange &&
                   (window->windowState() & kLarger)) {
            QMetaObject::invokeMethod(
                window, [window] { window->setWindowState(window->windowState() & ~kLarger); },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::Resize && !(window->windowState() & kLarger) &&
                   window->size() != window->minimumSize()) {
            QMetaObject::invokeMethod(
                window,
                [window] {
                    if (!(window->windowState() & kLarger)) {
                        window->resize(window->minimumSize());
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

bool sizedByCompositor()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void setFixedSingleBorder(QWidget* window)
{
    Qt::WindowFlags border = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
#ifdef Q_OS_WIN
    // Without it Windows gives the window a sizing frame (WS_THICKFRAME) whatever its fixed size:
    // the system menu offers Size, and a window manager under Wine may maximize it.
    border |= Qt::MSWindowsFixedSizeDialogHint;
#endif
    window->installEventFilter(new SizeKeeper(window));
    if (!sizedByCompositor()) {
        window->setWindowFlags(border);
        return;
    }
    // The title bar the toolkit draws there offers minimize and maximize whatever the flags say:
    // the window draws its own instead. (Any title hint beside it would cancel the frameless one.)
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    new WindowFrame(window);
}

void fixSizeToLayout(QWidget* window)
{
    window->layout()->setSizeConstraint(sizedByCompositor() ? QLayout::SetMinimumSize
                                                            : QLayout::SetFixedSize);
}

void centreOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QSize size = window->sizeHint().expandedTo(window->minimumSize());
    window->move(area.center() - QRect(QPoint(), size).center());
}

void installProgramStyle()
{
    // A fresh instance of the chosen style to wrap: the application deletes its current one.
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace platform
