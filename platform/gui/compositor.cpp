// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QLibrary>
#include <qpa/qplatformnativeinterface.h>
#endif

namespace platform {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
namespace {

// The toolkit hands out the window's xdg_toplevel, but offers neither a fixed size that lets a
// forced size through nor the window menu: the requests go to the toplevel through Wayland's own
// request call, which the toolkit's Wayland plugin has loaded already. The program does not link
// the library itself, so that it starts as before everywhere else.
using Marshal = void (*)(void* proxy, quint32 opcode, ...);

Marshal marshal()
{
    static const auto function = reinterpret_cast<Marshal>(
        QLibrary::resolve(QStringLiteral("wayland-client"), 0, "wl_proxy_marshal"));
    return function;
}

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

bool announceFixedSize(QWindow* window, QSize size)
{
    void* surface = toplevel(window);
    const Marshal request = marshal();
    if (!surface || !request || size.isEmpty()) {
        return false;
    }
    request(surface, kSetMinSize, size.width(), size.height());
    request(surface, kSetMaxSize, size.width(), size.height());
    return true;
}

bool showWindowMenu(QWindow* window, QPoint position)
{
    void* surface = toplevel(window);
    const Marshal request = marshal();
    if (!surface || !request) {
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
