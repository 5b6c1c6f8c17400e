// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_lifetime.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

namespace platform {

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
    // yet; then there is nothing to return to and the process ends here.
    if (QThread::currentThread()->loopLevel() == 0) {
        std::exit(status);
    }
    QCoreApplication::exit(status);
}

} // namespace platform
