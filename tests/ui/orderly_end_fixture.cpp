// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with the program's own main(): drives the windows as a user would, by the scenario
// given as the first argument, and writes to standard output what the end of the program
// destroyed, in order.
//   exit        Exit from the main window alone
//   exit-about  Exit with the About window open
//   close-all   the main window's close box with the About window open, then Okay
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void report(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QWidget* shownWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void watchDestruction(QWidget* window, const char* line)
{
    if (!window->property("watched").toBool()) {
        window->setProperty("watched", true);
        QObject::connect(window, &QObject::destroyed, [line] { report(line); });
    }
}

// One step a poll, once the windows are there.
void step(const QString& scenario)
{
    QWidget* main = shownWindow("Form1");
    QWidget* about = shownWindow("Form2");
    static int stage = 0;
    if (stage == 0 && main) {
        watchDestruction(main, "main window destroyed");
        if (scenario == QLatin1String("exit")) {
            main->findChild<QAction*>(QStringLiteral("mnuIzlaz"))->trigger();
            stage = 3;
            return;
        }
        main->findChild<QAction*>(QStringLiteral("mnuOProgramu"))->trigger();
        stage = 1;
    } else if (stage == 1 && main && about) {
        watchDestruction(about, "About window destroyed");
        if (scenario == QLatin1String("exit-about")) {
            main->findChild<QAction*>(QStringLiteral("mnuIzlaz"))->trigger();
            stage = 3;
        } else {
            main->close();
            stage = 2;
        }
    } else if (stage == 2 && !main && about) {
        about->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        stage = 3;
    }
}

void watch()
{
    qAddPostRoutine([] { report("application destroyed"); });
    const QString scenario = QCoreApplication::arguments().value(1);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [scenario] { step(scenario); });
    timer->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
