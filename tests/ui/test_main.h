// SPDX-License-Identifier: GPL-3.0-or-later
// main() for the widget tests: the application is set up exactly as the program sets it up
// (font, Croatian toolkit texts, icon), so that measurements use the font the user gets.
#pragma once

#include "application.h"
#include "window_font.h"

#include <QApplication>
#include <QTest>

namespace periodni_test {

// The offscreen platform warns about what it cannot do (size hints, raise, grabs); that says
// nothing about the program, and would drown the messages that do.
inline QtMessageHandler previousHandler = nullptr;
inline void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    previousHandler(type, context, text);
}

// QtTest installs its own handler when the run starts: call this from initTestCase().
inline void installMessageFilter()
{
    previousHandler = qInstallMessageHandler(filterMessages);
}

} // namespace periodni_test

#define PERIODNI_WIDGET_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QApplication application(argc, argv);                                                      \
        platform::initialiseApplication(application);                                              \
        ui::setApplicationFont();                                                                  \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
