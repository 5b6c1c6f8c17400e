// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include <QScreen>
#include <QWidget>

namespace platform {

void setFixedSingleBorder(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QSize size = window->sizeHint().expandedTo(window->minimumSize());
    window->move(area.center() - QRect(QPoint(), size).center());
}

} // namespace platform
