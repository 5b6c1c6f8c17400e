// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at a fractional scale (QT_SCALE_FACTOR=1.5 or 1.25, as on many laptops): the layout
// stays as designed in logical pixels, and the pictures come out even. Each slanted line of a
// drawing, one pixel wide at the natural size, is as many device pixels wide as the scale all
// along its length, where a picture enlarged pixel by pixel would make it one pixel wide in some
// rows and two in the next.
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QPainter>

#include <algorithm>
#include <optional>

using ui::Form1;
using ui::Form2;

namespace {

// How much of a device pixel is black outline, from its green channel: the ground, the olive of
// the background and the grey of the About picture's tube all have green 128 and black has 0, so
// where an outline lies over any of them the green channel tells how much of the pixel it covers.
double ink(QRgb pixel)
{
    return std::clamp((128.0 - qGreen(pixel)) / 128.0, 0.0, 1.0);
}

struct Line {
    const char* name;
    bool about;   // on the About window's picture, else on the main window's background
    QPoint a, b;  // the line's end pixels in the natural-size picture
    int from, to; // the stretch measured, in natural pixels along the line's longer axis
};

} // namespace

Q_DECLARE_METATYPE(Line)

class FractionalDpiTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    qreal scale = 0; // device pixels per logical pixel

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        scale = qApp->devicePixelRatio();
        QVERIFY2(scale > 1 && scale < 2, "run at a scale between 1 and 2");
    }

    void sizesStayAsDesigned()
    {
        QCOMPARE(form->centralWidget()->size(), QSize(604, 366));
        form->mnuOProgramu_Click();
        Form2* about = Form2::instance().loaded();
        QVERIFY(about);
        QCOMPARE(about->findChild<QWidget*>(QStringLiteral("Image1"))->geometry(),
                 QRect(16, 16, 133, 183));
    }

    // Lines of the drawings where no control covers them, each with the stretch that lies clear
    // of other lines (at least two natural pixels to either side).
    void slantedLinesKeepOneWidth_data()
    {
        QTest::addColumn<Line>("line");
        const Line lines[] = {
            {"pillar, left edge", false, {52, 266}, {44, 336}, 284, 330},
            {"pillar, right edge", false, {96, 266}, {104, 336}, 300, 330},
            {"foot, left bevel", false, {6, 348}, {22, 336}, 11, 19},
            {"About tube, lower edge", true, {32, 86}, {82, 19}, 46, 66},
        };
        for (const Line& line : lines) {
            QTest::newRow(line.name) << line;
        }
    }
    void slantedLinesKeepOneWidth()
    {
        QFETCH(Line, line);
        QWidget* surface = form->centralWidget();
        if (line.about) {
            form->mnuOProgramu_Click();
            Form2* about = Form2::instance().loaded();
            QVERIFY(about);
            QVERIFY(QTest::qWaitForWindowExposed(about));
            surface = about->findChild<QWidget*>(QStringLiteral("Image1"));
        }
        QWidget* window = surface->window();
        const QPixmap grabbed = window->grab();
        QCOMPARE(grabbed.devicePixelRatio(), scale);
        const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        // The picture's top-left corner in device pixels.
        const QPointF origin = QPointF(surface->mapTo(window, QPoint(0, 0))) * scale;

        // Along the longer axis, device row (or column) by row; across it, the outline's ink in a
        // window of two natural pixels either side of where the line runs.
        const bool steep = std::abs(line.b.y() - line.a.y()) > std::abs(line.b.x() - line.a.x());
        const auto along = [steep](QPointF p) { return steep ? p.y() : p.x(); };
        const auto across = [steep](QPointF p) { return steep ? p.x() : p.y(); };
        const QPointF a = QPointF(line.a) + QPointF(0.5, 0.5);
        const QPointF b = QPointF(line.b) + QPointF(0.5, 0.5);
        double thinnest = 10, widest = 0;
        const int first = qCeil(along(origin) + line.from * scale);
        const int last = qFloor(along(origin) + (line.to + 1) * scale) - 1;
        QVERIFY(last - first >= 8);
        for (int step = first; step <= last; ++step) {
            const double t =
                ((step + 0.5 - along(origin)) / scale - along(a)) / (along(b) - along(a));
            const double centre =
                across(origin) + (across(a) + t * (across(b) - across(a))) * scale;
            double width = 0;
            for (int k = qFloor(centre - 2 * scale); k <= qCeil(centre + 2 * scale); ++k) {
                width += ink(steep ? shot.pixel(k, step) : shot.pixel(step, k));
            }
            thinnest = std::min(thinnest, width);
            widest = std::max(widest, width);
        }
        // One natural pixel is scale device pixels. Smoothing leaves the odd rounding of a colour
        // step; a line drawn 1 and 2 device pixels wide by turns is off by a quarter pixel or more
        // at 1.25 and half a pixel at 1.5.
        QVERIFY2(thinnest >= scale - 0.25 && widest <= scale + 0.25,
                 qPrintable(QStringLiteral("%1: %2 to %3 device pixels wide")
                                .arg(QLatin1String(line.name))
                                .arg(thinnest)
                                .arg(widest)));
    }
};

PERIODNI_WIDGET_TEST_MAIN(FractionalDpiTest)
#include "fractional_dpi_test.moc"
