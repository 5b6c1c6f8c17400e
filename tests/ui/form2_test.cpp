// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its layout, and its lifetime beside the main window.
#include "form1.h"
#include "form2.h"
#include "test_main.h"
#include "window_lifetime.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <optional>

using ui::Form1;
using ui::Form2;

namespace {

using periodni_test::twips;

// The window that Form2::instance() currently counts as loaded, or null. Asking this way builds
// nothing, so a test can check for absence; get() is the call that creates a window. A hidden
// window still counts as loaded, but one that Okay has just closed does not, even while its object
// exists.
Form2* about()
{
    return Form2::instance().loaded();
}

// Counts the About windows on screen. The window has no parent, so it appears among the top-level
// widgets; hidden ones are skipped here and counted by aboutWindowsAlive().
int openAboutWindows()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The bool adds 1 for a match and 0 otherwise; qobject_cast gives null for widgets of
        // other classes.
        count += qobject_cast<Form2*>(w) != nullptr && w->isVisible();
    }
    return count;
}

// Every About window that exists, shown or not.
int aboutWindowsAlive()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += qobject_cast<Form2*>(w) != nullptr;
    }
    return count;
}

} // namespace

class Form2Test : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    // Opens the window by the main window's own command, then waits for it to become active, since
    // the focus checks depend on that. A failed activation only warns, so tests that need no focus
    // can still pass. The result is null if nothing was loaded. It is a QPointer because callers
    // watch it turn null when the window is destroyed.
    QPointer<Form2> openAbout()
    {
        form->mnuOProgramu_Click();
        Form2* window = about();
        if (window && !QTest::qWaitForWindowActive(window)) {
            qWarning("About window not activated");
        }
        return window;
    }
    // Finds the button by object name within this window only; the main window's element buttons
    // have names such as "Command1(26)". The window must not be null.
    static QPushButton* okay(Form2* window)
    {
        return window->findChild<QPushButton*>(QStringLiteral("Command1"));
    }

private slots:
    void layout()
    {
        QPointer<Form2> window = openAbout();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("O Programu"));
        QCOMPARE(window->size(), QSize(316, 218));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!window->parentWidget()); // no owner
        QVERIFY(!window->isModal());
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0, 128, 0));
        QVERIFY(!window->windowIcon().isNull());

        auto* image = window->findChild<QLabel*>(QStringLiteral("Image1"));
        QCOMPARE(image->geometry(), twips(240, 240, 1995, 2745));
        // Painted by the picture from the drawing it keeps, not held again as a pixmap.
        QVERIFY(image->pixmap().isNull());
        // It shows the microscope, pixel for pixel, all over it.
        QCOMPARE(
            image->grab().toImage().convertToFormat(QImage::Format_RGB32),
            QImage(QStringLiteral(":/pictures/about.bmp")).convertToFormat(QImage::Format_RGB32));
        QVERIFY(!image->hasScaledContents());

        // The two labels differ only in name and place; the loop checks everything else against
        // the same values.
        struct Credit {
            const char* name;
            QRect place;
        };
        for (const Credit& c : {Credit{"Label1", twips(2400, 120, 2175, 1095)},
                                Credit{"Label2", twips(2400, 1440, 2175, 975)}}) {
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(c.name));
            QCOMPARE(label->geometry(), c.place);
            QCOMPARE(label->text(), QString());
            QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
            QVERIFY(label->wordWrap());
            QCOMPARE(label->palette().color(QPalette::Window), QColor(0, 128, 0));
            QCOMPARE(label->font().pointSizeF(), 13.5);
            QCOMPARE(label->font().weight(), QFont::Normal);
            QVERIFY(!label->font().italic() && !label->font().underline());
            // QFontInfo gives the family actually used on this machine, which can differ from the
            // one the font asks for.
            QVERIFY(ui::preferredFontFamilies().contains(QFontInfo(label->font()).family()));
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }

        QPushButton* button = okay(window);
        QCOMPARE(button->geometry(), twips(2400, 2520, 2055, 495));
        QCOMPARE(button->text(), QStringLiteral("Okay"));
        QCOMPARE(button->font(), QApplication::font());
        QVERIFY(!button->isDefault() && !button->autoDefault());
        QCOMPARE(QApplication::focusWidget(), button);
    }

    void closePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Okay clicked") << "click";
        QTest::newRow("Space on Okay") << "space";
        QTest::newRow("Enter on Okay") << "enter";
        QTest::newRow("close box") << "close";
    }
    void closePaths()
    {
        QFETCH(QString, path);
        QPointer<Form2> window = openAbout();
        QVERIFY(window);
        // Held separately from the window, so the test can see that the button was destroyed too.
        QPointer<QPushButton> button = okay(window);
        if (path == "click") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (path == "space") {
            QTest::keyClick(button, Qt::Key_Space);
        } else if (path == "enter") {
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            window->close(); // what the close box and the control menu's Close send
        }
        // Unloaded: the window and its controls are destroyed.
        QTRY_VERIFY(window.isNull());
        QVERIFY(button.isNull());
        QVERIFY(!about());
        // Shown anew, looking the same.
        QPointer<Form2> again = openAbout();
        QVERIFY(again);
        QCOMPARE(again->size(), QSize(316, 218));
        QCOMPARE(okay(again)->text(), QStringLiteral("Okay"));
        QCOMPARE(QApplication::focusWidget(), okay(again));
    }

    // A QDialog would close on Escape; this window must not. The key goes to the window and to the
    // focused button, and the wait runs the event loop so that a delayed close or deletion would
    // show up in the checks.
    void escapeDoesNothing()
    {
        QPointer<Form2> window = openAbout();
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(okay(window), Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(window);
        QVERIFY(window->isVisible());
    }

    void secondAboutCommandOnlyBringsItToTheFront()
    {
        QPointer<Form2> first = openAbout();
        // The main window takes the activation first; otherwise the later check would pass without
        // the command having done anything.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        // Ctrl+O goes through the shortcut, unlike openAbout(), which calls the handler directly.
        QTest::keyClick(&*form, Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));
        QCOMPARE(about(), first.data());
        QCOMPARE(openAboutWindows(), 1);
    }

    void mainWindowKeepsWorkingBesideIt()
    {
        QPointer<Form2> window = openAbout();
        QVERIFY(window);
        QTest::mouseClick(
            periodni_test::control<QPushButton>(&*form, QStringLiteral("Command1(26)")),
            Qt::LeftButton);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QStringLiteral("željezo"));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        QTest::keyClick(&*form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(about(), window.data());
        QVERIFY(window->isVisible());
    }

    void closingTheMainWindowLeavesAboutOpen()
    {
        // The program's end is decided by the running event loop, so this runs inside one.
        QPointer<Form2> window = openAbout();
        QVERIFY(window);
        // The timers' lambdas write and read this by reference, which works because exec() below
        // returns before the function's locals go away.
        bool runningWithAboutOpen = false;
        QTimer::singleShot(0, this, [&] { form->close(); });
        QTimer::singleShot(50, this, [&] {
            // Recorded here and verified after exec(), because a failing QVERIFY inside the lambda
            // would return from the lambda only. If closing the main window ended the loop, this
            // would never run and the flag would stay false.
            runningWithAboutOpen = window && window->isVisible() && !form->isVisible();
            if (window) {
                QTest::mouseClick(okay(window), Qt::LeftButton); // the last window closes
            }
        });
        // Ends a loop that would otherwise hang: exec() then returns 99 and the comparison with 0
        // fails.
        QTimer::singleShot(10000, this, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(runningWithAboutOpen);
        QTRY_VERIFY(window.isNull());
    }

    void aliveButHiddenIsNotReplaced_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("built, not yet shown") << false;
        QTest::newRow("shown, then hidden") << true;
    }
    void aliveButHiddenIsNotReplaced()
    {
        // Hidden is not closed: the window still exists, and the About command shows that one.
        QFETCH(bool, shownFirst);
        // get() builds the window without showing it, which is the state the first row needs.
        QPointer<Form2> first = Form2::instance().get();
        if (shownFirst) {
            platform::Show(first);
            QVERIFY(QTest::qWaitForWindowActive(first));
            first->hide();
        }
        QVERIFY(first && !first->isVisible());
        QCOMPARE(Form2::instance().loaded(), first.data());
        QCOMPARE(Form2::instance().get(), first.data());
        form->mnuOProgramu_Click();
        QCOMPARE(about(), first.data());
        QVERIFY(first->isVisible());
        // Counts hidden windows as well, so a second one built but never shown would be noticed.
        QCOMPARE(aboutWindowsAlive(), 1);
    }

    void aboutRightAfterOkayOpensAFreshWindow()
    {
        // Okay unloads the window, but it is destroyed only once the event loop runs again; the
        // About command given before that must not hand out the window on its way out.
        QPointer<Form2> closing = openAbout();
        QVERIFY(closing);
        okay(closing)->click();
        // click() runs its handlers at once, but the deletion waits for the event loop, so the
        // object is still there although about() no longer returns it.
        QVERIFY(closing);
        QVERIFY(!about());
        // Not openAbout(): its wait runs the event loop, which could destroy the closing window
        // before the two are compared.
        form->mnuOProgramu_Click();
        QPointer<Form2> fresh = about();
        QVERIFY(fresh);
        // Both objects exist at this moment, so different addresses really mean different windows.
        QVERIFY(fresh != closing);
        QVERIFY(fresh->isVisible());
        // Once the old window is gone, the new one must still be there: the late destruction must
        // not take it along.
        QTRY_VERIFY(closing.isNull());
        QVERIFY(fresh);
        QVERIFY(fresh->isVisible());
        QCOMPARE(aboutWindowsAlive(), 1);
    }

    // The style keeps the drawn face of a button for each palette it is drawn with, as long as
    // the program runs: every About window's "Okay" button must be drawn with the same palette,
    // or each window opened leaves its faces behind.
    void okayDrawnWithTheSamePaletteInEveryWindow()
    {
        QPointer<Form2> first = openAbout();
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        // The cache key identifies the palette's data, not its colours: two palettes built
        // separately with equal colours have different keys.
        const qint64 key = okay(first)->palette().cacheKey();
        first->close();
        QTRY_VERIFY(first.isNull());
        for (int i = 0; i < 3; ++i) {
            QPointer<Form2> next = openAbout();
            QVERIFY(next);
            QCOMPARE(okay(next)->palette().cacheKey(), key);
            // The scheme's face, standing on the window's green.
            QCOMPARE(okay(next)->palette().color(QPalette::Button),
                     QApplication::palette().color(QPalette::Button));
            QCOMPARE(okay(next)->palette().color(QPalette::Window), QColor(0, 128, 0));
            next->close();
            QTRY_VERIFY(next.isNull());
        }
    }

    void manyOpenCloseCyclesLeaveNothingBehind()
    {
        // Taken before the first window opens; hidden top-level widgets are included, so a window
        // closed but not destroyed would raise the final count.
        const qsizetype before = QApplication::topLevelWidgets().size();
        for (int i = 0; i < 200; ++i) {
            QPointer<Form2> window = openAbout();
            QVERIFY(window);
            // Even rounds close the window directly, odd rounds click Okay, so each way is used
            // 100 times.
            if (i % 2) {
                QTest::mouseClick(okay(window), Qt::LeftButton);
            } else {
                window->close();
            }
            // Each window must be gone before the next round, so that no two overlap.
            QTRY_VERIFY(window.isNull());
        }
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }
};

PERIODNI_WIDGET_TEST_MAIN(Form2Test)
#include "form2_test.moc"
