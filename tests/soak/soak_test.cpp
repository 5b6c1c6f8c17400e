// SPDX-License-Identifier: GPL-3.0-or-later
// Soak: both windows through thousands of random user actions from a fixed seed. After every
// action the panel must show the element selected last, there is at most one About window, and
// the keyboard focus is where the user left it. The seed is printed; PERIODNI_SOAK_SEED replays
// another sequence. Events go through the windows, as the platform delivers them, so that Qt
// picks the widget under the mouse and the one with the focus.
#include "bounded_array.h"
#include "design_elements.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

using ui::Form1;
using ui::Form2;

namespace {

constexpr int kActions = 20000;
// The distributions are the standard library's: a seed replays its sequence with the same one.
constexpr std::uint32_t kDefaultSeed = 20250103;
constexpr int kLastElement = 103;

// What the INFO panel shows.
struct Panel {
    std::array<QString, 4> subshells, counts; // Label1(k), Label2(k)
    QString name, number, mass;               // Label8, Label9, Label10
    bool operator==(const Panel&) const = default;
};

QString describe(const Panel& panel)
{
    QStringList shells;
    for (int k = 0; k < 4; ++k) {
        shells << panel.subshells[k] + QLatin1Char('^') + panel.counts[k];
    }
    return QStringLiteral("%1 %2 %3 [%4]")
        .arg(panel.name, panel.number, panel.mass, shells.join(QLatin1Char(' ')));
}

// The panel for element z, worked out here rather than by the model: above the noble-gas core
// come the subshells of z's period in filling order, each full before the next one starts.
Panel expectedPanel(int z)
{
    constexpr int nobleGases[] = {0, 2, 10, 18, 36, 54, 86, 118};
    constexpr std::string_view fillingOrder[] = {"1s",     "2s2p",     "3s3p",    "4s3d4p",
                                                 "5s4d5p", "6s4f5d6p", "7s5f6d7p"};
    int period = 1;
    while (z > nobleGases[period]) {
        ++period;
    }
    const std::string_view order = fillingOrder[period - 1];
    Panel panel;
    int remaining = z - nobleGases[period - 1];
    for (std::size_t k = 0; remaining > 0; ++k) {
        const std::string_view subshell = order.substr(2 * k, 2);
        const int capacity =
            int(std::string_view("spdf").find(subshell[1])) * 4 + 2; // 2, 6, 10, 14
        const int count = std::min(remaining, capacity);
        panel.subshells[k] = QString::fromLatin1(subshell.data(), 2);
        panel.counts[k] = QString::number(count);
        remaining -= count;
    }
    const periodni_test::DesignElement& element = periodni_test::kDesignElements[z - 1];
    panel.name = QString::fromUtf8(element.name);
    panel.number = QString::number(z);
    panel.mass = QString::fromLatin1(element.mass);
    return panel;
}

enum class Action {
    ClickElement,  // a random point of a random element button
    ClickOverlap,  // a point two or more buttons share
    Tab,           // on the main window
    Space,         // on the main window's focused button
    Enter,         // Return or keypad Enter, likewise
    AboutFromMenu, // the Pomoć › O Programu command
    AboutShortcut, // Ctrl+O on the main window
    OkayClick,     // About closed by each of its paths
    OkaySpace,
    OkayEnter,
    AboutCloseBox,
    ActivateMain, // the user brings the main window back to the front
};

// How often each action comes, in the order above: mostly the table, now and then the About window.
constexpr std::array<double, 12> kWeights = {30, 10, 15, 8, 8, 3, 3, 2, 2, 2, 2, 5};

QPushButton* okay(Form2* about)
{
    return about->findChild<QPushButton*>(QStringLiteral("Command1"));
}

} // namespace

class SoakTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    platform::BoundedArray<Panel, 1, kLastElement> expected; // by atomic number
    std::uint32_t seed = kDefaultSeed;
    std::mt19937 random;

    platform::BoundedArray<QPushButton*, 1, kLastElement> buttons; // by atomic number
    std::vector<QRect> stairLine;                                  // drawn over the buttons
    std::vector<QRect> overlaps;                                   // shared by neighbouring buttons
    std::array<QLabel*, 4> subshellLabels{}, countLabels{};
    QLabel* nameLabel = nullptr;
    QLabel* numberLabel = nullptr;
    QLabel* massLabel = nullptr;

    // What the user has done so far.
    int selected = 1;
    int focused = 1;
    QPointer<Form2> about;
    std::deque<QString> history;

    template <typename T> T* control(const QString& name)
    {
        return periodni_test::control<T>(&*form, name);
    }

    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
    QPoint pointIn(const QRect& r)
    {
        return {uniform(r.left(), r.right()), uniform(r.top(), r.bottom())};
    }
    bool mainActive() const { return QApplication::activeWindow() == &*form; }

    // The element a click at `point` of the client area selects; 0 where the stair line is on
    // top. Where buttons overlap, the higher atomic number is on top.
    int elementAt(QPoint point) const
    {
        for (const QRect& segment : stairLine) {
            if (segment.contains(point)) {
                return 0;
            }
        }
        for (int z = kLastElement; z >= 1; --z) {
            if (buttons(z)->geometry().contains(point)) {
                return z;
            }
        }
        return 0;
    }

    Panel panelShown() const
    {
        Panel panel;
        for (int k = 0; k < 4; ++k) {
            panel.subshells[k] = subshellLabels[k]->text();
            panel.counts[k] = countLabels[k]->text();
        }
        panel.name = nameLabel->text();
        panel.number = numberLabel->text();
        panel.mass = massLabel->text();
        return panel;
    }

    bool applicable(Action action) const
    {
        switch (action) {
        case Action::Tab:
        case Action::Space:
        case Action::Enter:
        case Action::AboutShortcut:
            return mainActive(); // keys reach the active window only
        case Action::OkayClick:
        case Action::AboutCloseBox:
            return !about.isNull();
        case Action::OkaySpace:
        case Action::OkayEnter:
            return about && QApplication::activeWindow() == about;
        default:
            return true;
        }
    }

    QString clickAt(QPoint point)
    {
        const int z = elementAt(point);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->centralWidget()->mapTo(&*form, point));
        if (z) {
            selected = z;
            focused = z;
        }
        return QStringLiteral("click at %1,%2 (element %3)").arg(point.x()).arg(point.y()).arg(z);
    }

    void pressOnMain(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    void openAbout(bool shortcut)
    {
        const QPointer<Form2> before = about;
        if (shortcut) {
            pressOnMain(Qt::Key_O, Qt::ControlModifier);
            if (QTest::currentTestFailed()) {
                return;
            }
        } else {
            control<QAction>(QStringLiteral("mnuOProgramu"))->trigger();
        }
        about = Form2::instance().loaded();
        QVERIFY(about);
        if (before) {
            QCOMPARE(about.data(), before.data()); // only brought to the front
        }
        QVERIFY(QTest::qWaitForWindowActive(about));
    }

    void closeAbout(Action path, QString& what)
    {
        const QPointer<Form2> closing = about;
        QPushButton* button = okay(closing);
        switch (path) {
        case Action::OkayClick:
            what = QStringLiteral("Okay clicked");
            QTest::mouseClick(closing->windowHandle(), Qt::LeftButton, {},
                              button->mapTo(closing, button->rect().center()));
            break;
        case Action::OkaySpace:
            what = QStringLiteral("Space on Okay");
            QTest::keyClick(closing->windowHandle(), Qt::Key_Space);
            break;
        case Action::OkayEnter:
            if (uniform(0, 1)) {
                what = QStringLiteral("keypad Enter on Okay");
                QTest::keyClick(closing->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
            } else {
                what = QStringLiteral("Return on Okay");
                QTest::keyClick(closing->windowHandle(), Qt::Key_Return);
            }
            break;
        default:
            what = QStringLiteral("About's close box");
            closing->close(); // what the close box sends
            break;
        }
        QVERIFY(!Form2::instance().loaded());
        QTRY_VERIFY(closing.isNull()); // unloaded: destroyed with its controls
        about = nullptr;
    }

    // Does one action the user can do now; `what` says which, for the report of a failure.
    void act(QString& what)
    {
        std::discrete_distribution<int> choose(kWeights.begin(), kWeights.end());
        Action action;
        do {
            action = static_cast<Action>(choose(random));
        } while (!applicable(action));

        switch (action) {
        case Action::ClickElement:
            what = clickAt(pointIn(buttons(uniform(1, kLastElement))->geometry()));
            break;
        case Action::ClickOverlap:
            what = QStringLiteral("overlap ") +
                   clickAt(pointIn(overlaps[uniform(0, int(overlaps.size()) - 1)]));
            break;
        case Action::Tab:
            what = QStringLiteral("Tab");
            pressOnMain(Qt::Key_Tab);
            focused = focused % kLastElement + 1;
            break;
        case Action::Space:
            what = QStringLiteral("Space");
            pressOnMain(Qt::Key_Space);
            selected = focused;
            break;
        case Action::Enter:
            if (uniform(0, 1)) {
                what = QStringLiteral("keypad Enter");
                pressOnMain(Qt::Key_Enter, Qt::KeypadModifier);
            } else {
                what = QStringLiteral("Return");
                pressOnMain(Qt::Key_Return);
            }
            selected = focused;
            break;
        case Action::AboutFromMenu:
            what = QStringLiteral("About from the menu");
            openAbout(false);
            break;
        case Action::AboutShortcut:
            what = QStringLiteral("Ctrl+O");
            openAbout(true);
            break;
        case Action::OkayClick:
        case Action::OkaySpace:
        case Action::OkayEnter:
        case Action::AboutCloseBox:
            closeAbout(action, what);
            break;
        case Action::ActivateMain:
            what = QStringLiteral("main window activated");
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&*form));
            break;
        }
    }

    void check()
    {
        const Panel shown = panelShown();
        const Panel& wanted = expected(selected);
        QVERIFY2(shown == wanted, qPrintable(describe(shown) + " instead of " + describe(wanted)));

        int aboutWindows = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            aboutWindows += qobject_cast<Form2*>(window) != nullptr;
        }
        QVERIFY(aboutWindows <= 1);
        QCOMPARE(Form2::instance().loaded(), about.data());

        // The main window keeps its focus on the button the user left it on, active or not.
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(buttons(focused)));
        QWidget* active = QApplication::activeWindow();
        QVERIFY(!active || active == &*form || active == about);
        if (active) {
            QCOMPARE(QApplication::focusWidget(), active->focusWidget());
        }
        if (about) {
            QCOMPARE(about->focusWidget(), static_cast<QWidget*>(okay(about)));
        }
    }

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        if (qEnvironmentVariableIsSet("PERIODNI_SOAK_SEED")) {
            bool ok = false;
            seed = qEnvironmentVariable("PERIODNI_SOAK_SEED").toUInt(&ok);
            QVERIFY2(ok, "PERIODNI_SOAK_SEED is not a number");
        }
        qInfo("seed %u (PERIODNI_SOAK_SEED), %d actions", seed, kActions);
        random.seed(seed);
        for (int z = 1; z <= kLastElement; ++z) {
            expected(z) = expectedPanel(z);
        }
    }

    void init()
    {
        MainWindowTest::init();
        if (QTest::currentTestFailed()) {
            return;
        }
        for (int z = 1; z <= kLastElement; ++z) {
            buttons(z) = control<QPushButton>(QStringLiteral("Command1(%1)").arg(z));
        }
        for (int n = 1; n <= 8; ++n) {
            stairLine.push_back(control<QWidget>(QStringLiteral("Picture%1").arg(n))->geometry());
        }
        for (int a = 1; a <= kLastElement; ++a) {
            for (int b = a + 1; b <= kLastElement; ++b) {
                const QRect shared = buttons(a)->geometry() & buttons(b)->geometry();
                if (!shared.isEmpty()) {
                    QVERIFY(shared.width() == 1 || shared.height() == 1);
                    overlaps.push_back(shared);
                }
            }
        }
        QVERIFY(!overlaps.empty());
        for (int k = 0; k < 4; ++k) {
            subshellLabels[k] = control<QLabel>(QStringLiteral("Label1(%1)").arg(k));
            countLabels[k] = control<QLabel>(QStringLiteral("Label2(%1)").arg(k));
        }
        nameLabel = control<QLabel>(QStringLiteral("Label8"));
        numberLabel = control<QLabel>(QStringLiteral("Label9"));
        massLabel = control<QLabel>(QStringLiteral("Label10"));
    }

    void randomActions()
    {
        check();
        for (int i = 1; i <= kActions && !QTest::currentTestFailed(); ++i) {
            QString what;
            act(what);
            history.push_back(QStringLiteral("%1: %2").arg(i).arg(what));
            if (history.size() > 12) {
                history.pop_front();
            }
            QCoreApplication::processEvents(); // repaints, as the user would see them
            if (!QTest::currentTestFailed()) {
                check();
            }
        }
        if (QTest::currentTestFailed()) {
            qInfo("seed %u; the last actions:", seed);
            for (const QString& line : history) {
                qInfo("  %s", qPrintable(line));
            }
        }
    }
};

PERIODNI_WIDGET_TEST_MAIN(SoakTest)
#include "soak_test.moc"
