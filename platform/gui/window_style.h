// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows have a fixed single border: a title, the control menu and a close box,
// no minimize or maximize button, and a client area of exactly the designed size.
#pragma once

class QWidget;

namespace platform {

// Window flags for a fixed single border; call before the window's children are created. Where
// the compositor sizes windows (Wayland), the window draws that border itself (see WindowFrame).
// There and on Windows it gives up a maximized or full-screen state at once, returning to its
// own size.
void setFixedSingleBorder(QWidget* window);

// Whether the windowing system sizes windows itself and ends a program whose window keeps another
// size than it offers (Wayland): there a window may not be fixed in size, only its client area.
bool sizedByCompositor();

// The window is exactly as large as its layout, the client area and what stands around it: the
// user cannot resize it. Under Wayland only the layout's contents are fixed (see
// sizedByCompositor()), and the window returns to that size by itself.
void fixSizeToLayout(QWidget* window);

// Places a window of fixed size in the middle of its screen's work area.
void centreOnScreen(QWidget* window);

// Wraps the application's style, the one the desktop or the user chose, so that a menu bar's
// overflow button gets its arrow without reading a picture file: the style's own icon is a file
// whose format the image reader guesses by loading every image plugin, at start-up, for a button
// the program's menu bar never shows. Everything else is the wrapped style's own.
void installProgramStyle();

} // namespace platform
