// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_lifetime.h"

#include "window_style.h"

#include <QLibraryInfo>
#include <QThread>
#include <QVersionNumber>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace platform {
namespace {

// The status End() asked for before the event loop ran.
std::optional<int> endedBeforeEventLoop;
// The status run() returned, for the application object's end.
int exitStatus = 0;

// Taking down the Wayland connection at exit can hang for good in Qt 6.4 on a loaded machine:
// its event thread waits in a read that never comes, and the program, windows gone, never ends.
bool teardownMayHang()
{
    return sizedByCompositor() && QLibraryInfo::version() < QVersionNumber(6, 5);
}

} // namespace

void Show(QWidget* window)
{
    // A window that appears comes up in front already. Raised at once besides, it may miss the
    // tile a tiling window manager gives it as it appears: under spectrwm the toolkit then keeps
    // the window's own size, and the rest of the tile is never painted.
    const bool open = window->isVisible();
    window->show();
    if (open) {
        window->raise();
    }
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
        exitStatus = *status;
        return exitStatus;
    }
    Show(&mainWindow); // activated too: the keys work at once, with or without a window manager
    exitStatus = QApplication::exec();
    // End() leaves the loop with windows still open. Those that closing would have destroyed
    // go now, as they would have on closing, before the application object; main() owns the
    // main window.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != &mainWindow && !window->parentWidget() &&
            window->testAttribute(Qt::WA_DeleteOnClose)) {
            delete window;
        }
    }
    return exitStatus;
}

Application::~Application()
{
    if (teardownMayHang()) {
        // The program keeps nothing to save or close: the system closes the connection.
        std::fflush(nullptr);
        std::_Exit(exitStatus);
    }
}

} // namespace platform
