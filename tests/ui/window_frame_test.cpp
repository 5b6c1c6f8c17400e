// SPDX-License-Identifier: GPL-3.0-or-later
// The frame a window draws itself where the compositor draws none (Wayland): a fixed single
// border whose title bar has a close box and nothing else, around a client area that keeps its
// size, in the desktop's colours. Checked on a small window of the same make as the program's,
// under the styles a Linux desktop gives it.
#include "test_main.h"

#include "window_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr QSize kClient(200, 100);
const QColor kGreen(0, 128, 0);

// A window like the About window: a green client area of fixed size in a layout, framed.
class FramedWindow : public QWidget {
public:
    FramedWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        frame = new platform::WindowFrame(this);
        QPalette palette;
        palette.setColor(QPalette::Window, kGreen);
        setPalette(palette);
        client = new QWidget(this);
        client->setFixedSize(kClient);
        client->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(QMargins());
        layout->addWidget(client);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        setWindowTitle(QStringLiteral("O Programu"));
    }

    QRect titleBar() const { return frame->titleBarOption().rect; }

    QRect part(QStyle::SubControl part) const
    {
        const QStyleOptionTitleBar option = frame->titleBarOption();
        return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, part, frame);
    }

    platform::WindowFrame* frame = nullptr;
    QWidget* client = nullptr;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

} // namespace

class WindowFrameTest : public periodni_test::WidgetTest {
    Q_OBJECT

    // One row for each style a Linux desktop may give the program.
    static void styles_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString& name : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
            if (QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) {
                QTest::newRow(qPrintable(name)) << name;
            }
        }
    }

private slots:
    // Every point of the title bar is the close box, the icon or the title: no minimize,
    // maximize, restore, shade or help button anywhere.
    void offersOnlyTheCloseBox_data() { styles_data(); }
    void offersOnlyTheCloseBox()
    {
        QFETCH(QString, style);
        const std::unique_ptr<QStyle> chosen(QStyleFactory::create(style)); // outlives the window
        FramedWindow window;
        window.frame->setStyle(chosen.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QStyleOptionTitleBar option = window.frame->titleBarOption();
        QSet<int> parts;
        for (int y = option.rect.top(); y <= option.rect.bottom(); ++y) {
            for (int x = option.rect.left(); x <= option.rect.right(); ++x) {
                parts << window.frame->style()->hitTestComplexControl(QStyle::CC_TitleBar, &option,
                                                                      QPoint(x, y), window.frame);
            }
        }
        QVERIFY(parts.contains(QStyle::SC_TitleBarCloseButton));
        parts -= {QStyle::SC_None, QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarLabel,
                  QStyle::SC_TitleBarSysMenu};
        QVERIFY2(parts.isEmpty(), "a title bar button other than the close box");
    }

    // The client area keeps its size, right below the title bar and inside the border; the
    // window is that much larger. Also after a change of style, which changes the frame's size.
    void clientAreaKeepsItsSize_data() { styles_data(); }
    void clientAreaKeepsItsSize()
    {
        QFETCH(QString, style);
        const std::unique_ptr<QStyle> chosen(QStyleFactory::create(style)); // outlives the window
        FramedWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frame->geometry(), window.rect()); // followed the window's first resize
        window.frame->setStyle(chosen.get());
        QTRY_COMPARE(window.client->y(), window.titleBar().bottom() + 1);

        const QRect client = window.client->geometry();
        QCOMPARE(client.size(), kClient);
        QVERIFY(window.titleBar().height() >= window.fontMetrics().height());
        const int border = client.left();
        QVERIFY(border >= 0);
        QCOMPARE(window.titleBar().left(), border);
        QCOMPARE(window.titleBar().width(), kClient.width());
        QTRY_COMPARE(window.size(), kClient + QSize(2 * border, client.top() + border));
        QCOMPARE(window.frame->geometry(), window.rect());
        // The frame is under the title bar and border only; the client area is the client's.
        QCOMPARE(window.childAt(client.center()), window.client);
        QCOMPARE(window.childAt(window.titleBar().center()), window.frame);
        QVERIFY(!window.frame->mask().contains(client.center()));
    }

    void closeBoxClosesTheWindow()
    {
        FramedWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint box = window.part(QStyle::SC_TitleBarCloseButton).center();

        // Pressed on the close box and let go elsewhere: nothing happens, as with any button.
        QTest::mousePress(window.frame, Qt::LeftButton, {}, box);
        QTest::mouseMove(window.frame, window.titleBar().center());
        QTest::mouseRelease(window.frame, Qt::LeftButton, {}, window.titleBar().center());
        QCOMPARE(window.closes, 0);
        QVERIFY(window.isVisible());

        QTest::mouseClick(window.frame, Qt::LeftButton, {}, box);
        QCOMPARE(window.closes, 1);
        QVERIFY(!window.isVisible());
    }

    // A layout that leaves the window's size free, as under Wayland: the frame keeps the
    // window's smallest size at the layout's, and in a larger window (a kiosk's) the window's
    // own frame and client area stand in the middle, its background colour all around.
    void largerWindowCentresItsOwn()
    {
        FramedWindow window;
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.size(), window.minimumSize());
        const QSize own = window.size();
        const QRect client = window.client->geometry();
        QCOMPARE(client.size(), kClient);
        QCOMPARE(window.frame->geometry(), window.rect());

        const QSize extra(300, 200);
        window.resize(own + extra);
        const QPoint offset(extra.width() / 2, extra.height() / 2);
        QTRY_COMPARE(window.client->geometry(), client.translated(offset));
        QCOMPARE(window.frame->geometry(), QRect(offset, own));
        QCOMPARE(window.minimumSize(), own);
        const QImage shot = window.grab().toImage();
        for (const QPoint& outside : {QPoint(2, 2), QPoint(window.width() - 3, window.height() / 2),
                                      QPoint(window.width() / 2, window.height() - 3),
                                      QPoint(offset.x() - 1, offset.y() + own.height() / 2)}) {
            QCOMPARE(shot.pixelColor(outside), kGreen);
        }
        QVERIFY(shot.pixelColor(offset + QPoint(1, own.height() / 2)) != kGreen); // the border

        window.resize(own); // given back: the window as before
        QTRY_COMPARE(window.client->geometry(), client);
        QCOMPARE(window.frame->geometry(), window.rect());
    }

    // A double click on the title maximizes on most desktops; here it changes nothing.
    void doubleClickOnTheTitleChangesNothing()
    {
        FramedWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize size = window.size();
        const QPoint title = window.part(QStyle::SC_TitleBarLabel).center();
        QTest::mouseDClick(window.frame, Qt::LeftButton, {}, title);
        QTest::qWait(50);
        QCOMPARE(window.windowState(), Qt::WindowNoState);
        QCOMPARE(window.size(), size);
        QCOMPARE(window.closes, 0);
        QVERIFY(window.isVisible());
    }

    void titleFollowsTheWindow()
    {
        FramedWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frame->titleBarOption().text, QStringLiteral("O Programu"));
        window.setWindowTitle(QStringLiteral("Periodni sustav elemenata"));
        QCOMPARE(window.frame->titleBarOption().text, QStringLiteral("Periodni sustav elemenata"));
        // Too long for the bar: cut off with an ellipsis, never drawn over the close box.
        window.setWindowTitle(QString(200, QLatin1Char('W')));
        const QString shown = window.frame->titleBarOption().text;
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(window.frame->titleBarOption().fontMetrics.horizontalAdvance(shown) <=
                window.part(QStyle::SC_TitleBarLabel).width());
    }

    // The title bar shows whether its window is active, and is drawn anew when that changes:
    // losing the activation, and gaining it back.
    void showsWhetherTheWindowIsActive()
    {
        FramedWindow first;
        first.show();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        QVERIFY(first.frame->titleBarOption().titleBarState & QStyle::State_Active);
        PaintCounter painted(first.frame);
        FramedWindow second;
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QVERIFY(!(first.frame->titleBarOption().titleBarState & QStyle::State_Active));
        QVERIFY(second.frame->titleBarOption().titleBarState & QStyle::State_Active);
        QTRY_VERIFY(painted.count > 0);
        painted.count = 0;
        first.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        QTRY_VERIFY(painted.count > 0);
    }

    // The title bar and the border take nothing from the window's own colours, which are its
    // client area's: in a window that gives every colour role a colour of its own, the frame
    // looks exactly as in a window that sets none, active and inactive, in each style.
    void frameIgnoresTheWindowsColours_data() { styles_data(); }
    void frameIgnoresTheWindowsColours()
    {
        QFETCH(QString, style);
        const std::unique_ptr<QStyle> chosen(QStyleFactory::create(style)); // outlives the window
        FramedWindow window;
        window.frame->setStyle(chosen.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPalette own;
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole) {
                own.setColor(QPalette::ColorRole(role), QColor::fromHsv(role * 23 % 360, 255, 200));
            }
        }
        auto differences = [&] {
            window.setPalette(own);
            const QImage withOwn = window.frame->grab().toImage();
            if (window.client->palette().color(QPalette::Window) != own.color(QPalette::Window)) {
                return -1; // the colours did not reach the window
            }
            window.setPalette(QPalette());
            const QImage withNone = window.frame->grab().toImage();
            int count = 0;
            for (int y = 0; y < withNone.height(); ++y) {
                for (int x = 0; x < withNone.width(); ++x) {
                    count += withOwn.pixel(x, y) != withNone.pixel(x, y);
                }
            }
            return count;
        };
        QCOMPARE(differences(), 0);
        FramedWindow other; // takes the activation
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!window.isActiveWindow());
        QCOMPARE(differences(), 0);
    }

    // The border is in the desktop's window colour, not the client area's green, and follows a
    // change of colour scheme.
    void desktopColours_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::newRow("standard") << QColor();
        QTest::newRow("dark") << QColor(0x30, 0x30, 0x30);
    }
    void desktopColours()
    {
        QFETCH(QColor, window);
        FramedWindow framed;
        framed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&framed));
        if (window.isValid()) {
            QPalette dark = QApplication::palette();
            dark.setColor(QPalette::Window, window);
            QApplication::setPalette(dark);
        }
        const QColor expected = QApplication::palette().color(QPalette::Inactive, QPalette::Window);
        const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Window);
        const int border = framed.client->x();
        QVERIFY(border >= 2);
        // Halfway down the left border, inside the style's outer line.
        const QPoint inside(border - 1, framed.height() / 2);
        QTRY_VERIFY(
            QList<QColor>({expected, active}).contains(framed.grab().toImage().pixelColor(inside)));
        QVERIFY(framed.grab().toImage().pixelColor(inside) != kGreen);
    }
};

PERIODNI_WIDGET_TEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
