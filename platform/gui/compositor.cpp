// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QLibrary>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#endif

namespace platform {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
namespace {

// The toolkit hands out the window's xdg_toplevel, but offers neither a fixed size that lets a
// forced size through nor the window menu: the requests go to the toplevel through Wayland's own
// request call, which the toolkit's Wayland plugin has loaded already. The program does not link
// the library itself, so that it starts as before everywhere else.
using Marshal = void (*)(void* proxy, quint32 opcode, ...);
using ProxyVersion = quint32 (*)(void* proxy);

Marshal marshal()
{
    static const auto function = reinterpret_cast<Marshal>(
        QLibrary::resolve(QStringLiteral("wayland-client"), 0, "wl_proxy_marshal"));
    return function;
}

// The version of the xdg_toplevel the toolkit bound; 0 where it cannot be told.
quint32 version(void* proxy)
{
    static const auto function = reinterpret_cast<ProxyVersion>(
        QLibrary::resolve(QStringLiteral("wayland-client"), 0, "wl_proxy_get_version"));
    return function ? function(proxy) : 0;
}

// The requests below exist from the first version of xdg_toplevel on.
constexpr quint32 kFirstVersion = 1;

// xdg_toplevel's requests, numbered as in the xdg-shell protocol.
constexpr quint32 kShowWindowMenu = 4;
constexpr quint32 kSetMaxSize = 7;
constexpr quint32 kSetMinSize = 8;

QPlatformNativeInterface* native()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? QGuiApplication::platformNativeInterface()
               : nullptr;
}

void* toplevel(QWindow* window)
{
    QPlatformNativeInterface* interface = native();
    return interface && window && window->handle()
               ? interface->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), window)
               : nullptr;
}

} // namespace

namespace {

QSize surfaceSize(QWindow* window, QSize size)
{
    // The protocol counts in surface pixels, the toolkit's own sizes in scaled ones: the factor
    // between them is the window's pixel ratio less the part the compositor's buffer scale
    // gives (the platform window's), as the toolkit converts its own hints. That split of the
    // ratio holds for the toolkit's Wayland plugin of Qt 6.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) && QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
    const qreal buffer = window->handle()->devicePixelRatio();
    return buffer > 0 ? size * (window->devicePixelRatio() / buffer) : QSize();
#else
    Q_UNUSED(window);
    Q_UNUSED(size);
    return {};
#endif
}

} // namespace

bool announceFixedSize(QWindow* window, QSize size)
{
    void* surface = toplevel(window);
    const Marshal request = marshal();
    if (!surface || !request || size.isEmpty() || version(surface) < kFirstVersion) {
        return false;
    }
    const QSize fixed = surfaceSize(window, size);
    if (fixed.isEmpty()) {
        return false;
    }
    request(surface, kSetMinSize, fixed.width(), fixed.height());
    request(surface, kSetMaxSize, fixed.width(), fixed.height());
    return true;
}

bool showWindowMenu(QWindow* window, QPoint position)
{
    void* surface = toplevel(window);
    const Marshal request = marshal();
    if (!surface || !request || version(surface) < kFirstVersion) {
        return false;
    }
    QPlatformNativeInterface* interface = native();
    void* seat = interface->nativeResourceForIntegration(QByteArrayLiteral("wl_seat"));
    const auto serial =
        quint32(quintptr(interface->nativeResourceForIntegration(QByteArrayLiteral("serial"))));
    if (!seat) {
        return false;
    }
    request(surface, kShowWindowMenu, seat, serial, position.x(), position.y());
    return true;
}

#else

bool announceFixedSize(QWindow*, QSize)
{
    return false;
}

bool showWindowMenu(QWindow*, QPoint)
{
    return false;
}

#endif

} // namespace platform
