// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_lifetime.h"

#include "window_style.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace platform {
namespace {

// The status End() asked for before the event loop ran.
std::optional<int> endedBeforeEventLoop;

} // namespace

void Show(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void Unload(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
}

void End(int status)
{
    // QCoreApplication::exit() stops every running event loop, but does nothing when none runs
    // yet; then run() ends the program instead of starting the loop.
    if (QThread::currentThread()->loopLevel() == 0) {
        endedBeforeEventLoop = status;
        return;
    }
    QCoreApplication::exit(status);
}

int run(QWidget& mainWindow)
{
    if (const std::optional<int> status = std::exchange(endedBeforeEventLoop, std::nullopt)) {
        return *status;
    }
    Show(&mainWindow); // activated too: the keys work at once, with or without a window manager
    const int status = QApplication::exec();
    if (sizedByCompositor()) {
        // Taking down the Wayland connection at exit can hang for good in Qt 6.4: its event
        // thread waits for a read that never comes, and the program, windows gone, never ends.
        // The program keeps nothing to save or close, so there it ends here, and the system
        // closes the connection.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace platform
