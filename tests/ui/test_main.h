// SPDX-License-Identifier: GPL-3.0-or-later
// main() and the shared fixture for the widget tests: the application is set up exactly as the
// program sets it up (font, Croatian toolkit texts, icon), so that measurements use the font the
// user gets.
#pragma once

#include "application.h"
#include "controls.h"
#include "form1.h"
#include "form2.h"
#include "window_font.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <optional>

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

// A window's controls (and its menus' commands) by the names the design gives them. The element
// buttons carry their atomic number rather than a name: "Command1(26)" is the button of element 26;
// any other name is the control's object name. Null where there is none.
inline QObject* findControl(const QWidget* window, const QString& name)
{
    static const QRegularExpression element(QStringLiteral("^Command1\\((\\d+)\\)$"));
    if (const QRegularExpressionMatch match = element.match(name); match.hasMatch()) {
        const int z = match.captured(1).toInt();
        for (auto* button : window->findChildren<ui::ElementButton*>()) {
            if (button->atomicNumber() == z) {
                return button;
            }
        }
        return nullptr;
    }
    return window->findChild<QObject*>(name);
}

// The same, ending the test run where there is none.
template <typename T = QWidget> T* control(const QWidget* window, const QString& name)
{
    T* widget = qobject_cast<T*>(findControl(window, name));
    if (!widget) {
        qFatal("no control %s", qPrintable(name));
    }
    return widget;
}

// A place the design gives in twips (left, top, width, height), in pixels at 96 dpi. The design's
// places are whole pixels; a remainder would be a mistyped expectation.
inline QRect twips(int left, int top, int width, int height)
{
    for (const int t : {left, top, width, height}) {
        if (t % 15 != 0) {
            qFatal("%d twips is not a whole number of pixels", t);
        }
    }
    return {left / 15, top / 15, width / 15, height / 15};
}

// The design's name of a control: "Command1(26)" for the button of element 26, else its object
// name.
inline QString designName(const QObject* control)
{
    if (const auto* button = qobject_cast<const ui::ElementButton*>(control)) {
        return QStringLiteral("Command1(%1)").arg(button->atomicNumber());
    }
    return control ? control->objectName() : QString();
}

// The fixture the widget tests share. After every test function the application's colours and
// font are again what they were at the start, and no top-level widget is left: whatever a test
// opened is closed (closeWindows()) and gone. A test class with an initTestCase() or cleanup()
// of its own calls the fixture's from it.
class WidgetTest : public QObject {
    Q_OBJECT

protected:
    // Closes and destroys what the test opened, before the fixture looks for what is left.
    virtual void closeWindows() {}

protected slots:
    void initTestCase()
    {
        installMessageFilter();
        palette_ = QApplication::palette();
        font_ = QApplication::font();
    }
    void cleanup()
    {
        closeWindows();
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

private:
    QPalette palette_;
    QFont font_;
};

// The same for the tests of the program's windows: every test function starts with the main
// window shown and active, as the program starts, and the About window closed.
class MainWindowTest : public WidgetTest {
    Q_OBJECT

protected:
    std::optional<ui::Form1> form;

    void closeWindows() override
    {
        if (ui::Form2* about = ui::Form2::instance().loaded()) {
            about->close();
        }
        form.reset();
    }

protected slots:
    void init()
    {
        form.emplace();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(&*form));
    }
};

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
