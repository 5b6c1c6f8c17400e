// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style is the chosen style with one change: a menu bar's overflow button gets an
// arrow that the style paints, pointing along the reading direction, instead of a picture file.
#include "test_main.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

namespace {

// The overflow button's icon drawn at `size` for a menu bar laid out in `direction`.
QImage drawnArrow(Qt::LayoutDirection direction, int size)
{
    // The menu bar takes its overflow icon when it is made, in the application's direction.
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(direction);
    QMenuBar bar;
    QGuiApplication::setLayoutDirection(before);
    const auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    if (!button || button->icon().isNull()) {
        return {};
    }
    return button->icon()
        .pixmap(QSize(size, size), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Opaque pixels in the left and the right half of `image`.
QPair<int, int> inkByHalf(const QImage& image)
{
    QPair<int, int> ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                (x < image.width() / 2 ? ink.first : ink.second) += 1;
            }
        }
    }
    return ink;
}

} // namespace

class ProgramStyleTest : public periodni_test::WidgetTest {
    Q_OBJECT

private slots:
    void overflowArrow_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("size");
        QTest::newRow("left to right, 16") << Qt::LeftToRight << 16;
        QTest::newRow("left to right, 32") << Qt::LeftToRight << 32;
        QTest::newRow("right to left, 16") << Qt::RightToLeft << 16;
    }
    // Drawn, and pointing the way the menus read: a right-pointing arrow has its broad end, the
    // more ink, in the left half.
    void overflowArrow()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, size);
        const QImage arrow = drawnArrow(direction, size);
        QCOMPARE(arrow.size(), QSize(size, size));
        const QPair<int, int> ink = inkByHalf(arrow);
        // An arrow, with room around it.
        QVERIFY(ink.first + ink.second > 4);
        QVERIFY(ink.first + ink.second < size * size / 2);
        if (direction == Qt::LeftToRight) {
            QVERIFY(ink.first > ink.second);
        } else {
            QVERIFY(ink.second > ink.first);
        }
    }

    // Everything else is the chosen style's own.
    void otherIconsAreTheStyles()
    {
        QStyle* style = QApplication::style();
        QVERIFY(!style->standardIcon(QStyle::SP_TitleBarCloseButton).isNull());
        QCOMPARE(style->pixelMetric(QStyle::PM_ButtonMargin),
                 style->proxy()->pixelMetric(QStyle::PM_ButtonMargin));
    }
};

PERIODNI_WIDGET_TEST_MAIN(ProgramStyleTest)
#include "program_style_test.moc"
