// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows have a fixed single border: a title, the control menu and a close box,
// no minimize or maximize button, and a client area of exactly the designed size.
#pragma once

class QWidget;

namespace platform {

// Window flags for a fixed single border; call before the window is first shown.
void setFixedSingleBorder(QWidget* window);

// Places a window of fixed size in the middle of its screen's work area.
void centreOnScreen(QWidget* window);

} // namespace platform
