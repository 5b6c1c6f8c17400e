// SPDX-License-Identifier: GPL-3.0-or-later
// Window lifetime: the shared default instance of a window, its modeless show and its unload,
// and the end of the program.
//
// A window shown through DefaultInstance exists only while it is open: Show() creates it if
// needed and otherwise brings it to the front; closing it in any way destroys it and its
// controls, and the next Show() builds it anew. The program ends when its last window closes,
// or at once through End().
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

template <typename Window> class DefaultInstance {
public:
    // The open instance, or a new one. One being closed counts as gone: it is already on its way
    // to destruction.
    Window* get()
    {
        if (!window_ || !window_->isVisible()) {
            window_ = new Window;
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return window_.data();
    }
    // The open instance, or null.
    Window* loaded() const { return window_ && window_->isVisible() ? window_.data() : nullptr; }

private:
    QPointer<Window> window_;
};

// Modeless show without an owner: the window comes to the front and takes activation.
void Show(QWidget* window);
// Closes and destroys `window` (destruction follows once control is back in the event loop).
void Unload(QWidget* window);
// Ends the program with `status`: at once when called from an event handler, the other windows
// included; before the event loop runs, the process ends on the spot.
void End(int status = 0);

} // namespace platform
