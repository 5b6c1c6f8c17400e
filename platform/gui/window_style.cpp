// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include "compositor.h"
#include "window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

// The window manager or compositor decides in the end: a key binding or a menu may maximize any
// window, a kiosk has no other state to give, a tiling layout gives its own size, and a Wayland
// compositor ends a program whose maximized window is not drawn at exactly the size it offers.
// So the window asks once to give up a maximized or full-screen state, and lives with the
// answer: a state given again is kept, and the window is drawn at the size it was given. Other
// sizes are taken as a plain fixed-size window takes them: the window manager or compositor has
// the fixed size (under X11 in the size hints; under Wayland, where the toolkit keeps no maximum
// (see sizedByCompositor()), the window announces it itself, each time it is exposed, as
// smallest and largest), and a larger size it gives anyway is kept and painted whole, the
// window at its own size in the middle under Wayland (see WindowFrame). Asking a larger size
// back moves the window on some window managers and is refused by tiling ones; under Wayland a
// compositor that resizes a floating window about its middle and keeps its top-left corner for
// the size drawn (sway) moves it at each request, and one that gives back each size the window
// draws (sway from 1.10 on) answers the size given and the size asked back in turn, without
// end. Only a size the window does not fit in is asked back (see askSizeBack()).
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
        } else if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates given = window->windowState() & kLarger & ~asked_;
            if (given) {
                asked_ |= given;
                QMetaObject::invokeMethod(
                    window,
                    [window, given] { window->setWindowState(window->windowState() & ~given); },
                    Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::Resize) {
            askSizeBack();
        }
        return false;
    }

private:
    // Under Wayland, a size the compositor gives that the window does not fit in is asked back
    // once, grown to the window's own size where it is too small: the toolkit of Qt 6.8 lets such
    // a size through (that of Qt 6.4 keeps the smallest size itself), and the window would be
    // cut off. It is asked at once, before the window draws the size given: a compositor that
    // gives back each size the window draws (sway 1.10) would get both, and answer them in turn
    // without end. A size asked back and given again is kept: the compositor insists. Once a
    // state was asked away, a size the compositor gives is the state's (the toolkit may not even
    // report the state given again).
    void askSizeBack()
    {
        QWidget* window = window_;
        const QSize given = window->size();
        const QSize fitting = given.expandedTo(window->minimumSize());
        if (!sizedByCompositor() || asked_ || !window->isVisible() ||
            (window->windowState() & kLarger) || given == fitting || refused_.contains(given)) {
            return;
        }
        refused_.append(given);
        window->resize(fitting);
    }

    QWidget* window_;
    Qt::WindowStates asked_; // the larger states asked away once: given again, they are kept
    QList<QSize> refused_;   // the sizes asked back once: given again, they are kept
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
    // Under Wayland the window frame sets the smallest size from the layout itself (see
    // WindowFrame), since it also moves the layout into the middle of a larger window.
    window->layout()->setSizeConstraint(sizedByCompositor() ? QLayout::SetNoConstraint
                                                            : QLayout::SetFixedSize);
}

void centreOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QSize size = window->sizeHint().expandedTo(window->minimumSize());
    window->move(area.center() - QRect(QPoint(), size).center());
}

} // namespace platform
