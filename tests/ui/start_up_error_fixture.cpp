// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with the program's own main(): a string table without hydrogen's mass text, so the
// selection of hydrogen fails while the main window is being built. Standard output then tells
// what the end of the program destroyed, in order; the error's message box is accepted as a
// user would.
//
// This definition stands in for the program's string table: the linker takes a library's
// member only for what is still undefined.
#include "string_table.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace resources {

std::string_view stringTableEntry(int id) noexcept
{
    if (id >= 1 && id <= 103) {
        return "ime";
    }
    if (id >= 111 && id <= 212) {
        return "1,0";
    }
    return {};
}

} // namespace resources

namespace {

void report(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class ShowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            report("main window shown");
        }
        return false;
    }
};

void watch()
{
    qAddPostRoutine([] { report("application destroyed"); });
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("Form1") &&
                !window->property("watched").toBool()) {
                window->setProperty("watched", true);
                window->installEventFilter(new ShowWatcher(window));
                QObject::connect(window, &QObject::destroyed,
                                 [] { report("main window destroyed"); });
            }
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
        }
    });
    timer->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
