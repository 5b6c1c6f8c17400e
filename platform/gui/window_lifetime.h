// SPDX-License-Identifier: GPL-3.0-or-later
// Window lifetime: the shared default instance of a window, its modeless show and its unload,
// and the end of the program, every window destroyed before the application object.
//
// A window shown through DefaultInstance exists only while it is open: Show() creates it if
// needed and otherwise brings it to the front; closing it in any way destroys it and its
// controls, and the next Show() builds it anew. The program ends when its last window closes,
// or at once through End(); main() returns run()'s status either way.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

template <typename Window> class DefaultInstance {
public:
    // The loaded instance, shown or hidden, or a new one.
    Window* get()
    {
        if (!loaded()) {
            window_ = new Instance;
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return window_.data();
    }
    // The loaded instance, or null. One that has accepted its close counts as gone: it is already
    // on its way to destruction, which happens once control is back in the event loop.
    Window* loaded() const { return window_ && !window_->closing ? window_.data() : nullptr; }

private:
    // The window as the shared instance: it records the close that destroys it.
    class Instance final : public Window {
    public:
        bool closing = false;

    protected:
        void closeEvent(QCloseEvent* event) override
        {
            Window::closeEvent(event);
            if (event->isAccepted() && this->testAttribute(Qt::WA_DeleteOnClose)) {
                closing = true;
            }
        }
    };

    QPointer<Instance> window_;
};

// Modeless show without an owner: the window comes to the front and takes activation.
void Show(QWidget* window);
// Closes and destroys `window` (destruction follows once control is back in the event loop).
void Unload(QWidget* window);
// Ends the program with `status`: at once when called from an event handler, the other windows
// included. Before the event loop runs (a run-time error while the main window is built), there
// is no loop to leave yet: run() then returns `status` without showing anything, and the program
// ends as it would later on, every window and the application destroyed in order.
void End(int status = 0);
// Shows the main window and runs the event loop; returns the program's exit status. When the
// loop has ended, the windows still open that closing would have destroyed (the About window
// after End()) are destroyed, so that the main window, which main() owns, is the last one left.
int run(QWidget& mainWindow);

// The program's application object; main() creates it before the main window, so that every
// window is destroyed before it. Where taking down the windowing system's connection can hang
// for good (Wayland with Qt 6.4), it ends the process with run()'s status once the windows are
// gone, instead of taking the connection down.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    ~Application() override;
};

} // namespace platform
