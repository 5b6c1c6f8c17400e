// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows have a fixed single border: a title, the control menu and a close box,
// no minimize or maximize button, and a client area of exactly the designed size.
#pragma once

class QWidget;

namespace platform {

// Window flags for a fixed single border; call before the window's children are created. The
// window asks once to give up a maximized or full-screen state the window manager gives it, and
// keeps the state if it is given again; a larger size is painted whole (in the window's
// background colour beyond the designed area). Where the compositor sizes windows (Wayland), the
// window draws its border itself (see WindowFrame), centred in a larger area, asks once for its
// own size back where a size is too small for it, and announces its fixed size to the
// compositor itself.
void setFixedSingleBorder(QWidget* window);

// Whether the windowing system sizes windows itself and ends a program whose window keeps another
// size than it offers (Wayland): there the toolkit may not hold the window to its size, only its
// client area; the compositor is told the size all the same (see announceFixedSize()).
bool sizedByCompositor();

// The window is exactly as large as its layout, the client area and what stands around it: the
// user cannot resize it. Under Wayland the toolkit keeps only the smallest size (see
// sizedByCompositor() and WindowFrame); the compositor is told the fixed size.
void fixSizeToLayout(QWidget* window);

// Places a window of fixed size in the middle of its screen's work area.
void centreOnScreen(QWidget* window);

} // namespace platform
