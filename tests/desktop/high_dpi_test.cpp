// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at twice the size (QT_SCALE_FACTOR=2): every place and size doubles, each picture
// is its drawing at twice the size shown pixel for pixel, and every caption still fits its control
// as the text is actually drawn at that scale.
#include "catalogue.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>
#include <optional>
#include <string>

using ui::Form1;
using ui::Form2;

namespace {

constexpr int kScale = 2;

using periodni_test::twips;

QRect scaled(const QRect& r)
{
    return {r.topLeft() * kScale, r.size() * kScale};
}

QImage grabAtScale(QWidget* window)
{
    const QPixmap shot = window->grab();
    if (shot.devicePixelRatio() != kScale || shot.size() != window->size() * kScale) {
        qWarning("grab is %dx%d at %.1f", shot.width(), shot.height(), shot.devicePixelRatio());
        return {};
    }
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage picture(const char* name)
{
    return QImage(QStringLiteral(":/committed/%1").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_RGB32);
}

// Device pixels of `area` (logical pixels, in `shot` at `origin` in device pixels) that are not
// exactly the pixel of the picture drawn at twice the size: counts a stretched natural-size
// picture, blurred edges and misplaced pixels alike.
int pixelsDifferent(const QImage& shot, QPoint origin, const QImage& doubled, const QRegion& area)
{
    int different = 0;
    for (const QRect& r : area) {
        const QRect device = scaled(r);
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                different += shot.pixel(origin + QPoint(x, y)) != doubled.pixel(x, y);
            }
        }
    }
    return different;
}

// Where the ink of `text` falls, in device pixels, drawn unclipped from the top-left corner with
// `font` and `flags` by the same painter path as the windows at this scale. The canvas is twice
// `room` and more, so ink past the room shows.
QRect ink(const QFont& font, const QString& text, int flags, QSize room)
{
    const QSize canvasSize = room * 2 + QSize(40, 40);
    QImage canvas(canvasSize * kScale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(kScale);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(), canvasSize), flags, text);
    }
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A label's text, as the label lays it out (from the top-left of its contents), fits inside it.
bool labelFits(QLabel* label, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return true;
    }
    const QSize room = label->contentsRect().size();
    const QRect drawn = ink(label->font(), text, Qt::AlignLeft | Qt::AlignTop, room);
    return !drawn.isNull() && QRect(QPoint(), room * kScale).contains(drawn);
}

// A button's caption, centred, is no wider or taller than the style's room for it.
bool buttonFits(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QRect drawn =
        ink(button->font(), button->text(), Qt::AlignLeft | Qt::AlignTop, contents.size());
    return !drawn.isNull() && drawn.width() <= contents.width() * kScale &&
           drawn.height() <= contents.height() * kScale;
}

using periodni_test::control;

} // namespace

class HighDpiTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        QCOMPARE(qApp->devicePixelRatio(), qreal(kScale));
    }

    void mainWindowDoubles()
    {
        // The layout itself is in logical pixels and stays as designed.
        QWidget* client = form->centralWidget();
        QCOMPARE(client->size(), QSize(604, 366));
        const QImage shot = grabAtScale(&*form);
        QVERIFY(!shot.isNull());
        const QPoint origin = client->geometry().topLeft() * kScale;

        // The stair line: each segment at twice its place, yellow to its last device pixel.
        QRegion covered;
        for (int number = 1; number <= 8; ++number) {
            QWidget* segment = control(&*form, QStringLiteral("Picture%1").arg(number));
            covered += segment->geometry();
            const QRect device = scaled(segment->geometry()).translated(origin);
            for (int y = device.top(); y <= device.bottom(); ++y) {
                for (int x = device.left(); x <= device.right(); ++x) {
                    QVERIFY2(
                        shot.pixel(x, y) == qRgb(255, 255, 0),
                        qPrintable(QStringLiteral("Picture%1 at %2,%3").arg(number).arg(x).arg(y)));
                }
            }
        }
        covered += control(&*form, QStringLiteral("Frame1"))->geometry();
        for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
            covered += control(&*form, QStringLiteral("Command1(%1)").arg(z))->geometry();
        }
        // Everywhere else the background drawn at twice the size, pixel for pixel.
        const QRegion open = QRegion(client->rect()) - covered;
        const QImage background = picture("background@2x.bmp");
        QCOMPARE(background.size(), QSize(612, 370) * kScale);
        QCOMPARE(pixelsDifferent(shot, origin, background, open), 0);
    }

    void aboutWindowDoubles()
    {
        form->mnuOProgramu_Click();
        Form2* about = Form2::instance().loaded();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        const QImage shot = grabAtScale(about);
        QVERIFY(!shot.isNull());
        const QImage microscope = picture("about@2x.bmp");
        const QSize natural(133, 183);
        QCOMPARE(microscope.size(), natural * kScale);
        QCOMPARE(control(about, QStringLiteral("Image1"))->size(), natural);
        const QPoint origin = twips(240, 240, 0, 0).topLeft() * kScale;
        QCOMPARE(pixelsDifferent(shot, origin, microscope, QRegion(QRect(QPoint(), natural))), 0);
        // Around it, the window's green, with no smoothed edge.
        QCOMPARE(shot.pixel(origin - QPoint(1, 1)), qRgb(0, 128, 0));
        QCOMPARE(shot.pixel(origin + QPoint(natural.width(), natural.height()) * kScale),
                 qRgb(0, 128, 0));
    }

    // The windows' icon in a title bar's 32 logical pixels is the 64-pixel drawing pixel for
    // pixel, not the 32-pixel one enlarged.
    void windowIconAtTwiceTheSize()
    {
        form->mnuOProgramu_Click();
        Form2* about = Form2::instance().loaded();
        QVERIFY(about);
        const QImage drawn = QImage(QStringLiteral(":/committed/icon-64.png"))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(drawn.size(), QSize(32, 32) * kScale);
        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(0, 0, drawn);
        for (QWidget* window : {static_cast<QWidget*>(&*form), static_cast<QWidget*>(about)}) {
            QCOMPARE(window->devicePixelRatio(), qreal(kScale));
            QImage title(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            title.setDevicePixelRatio(window->devicePixelRatio());
            title.fill(Qt::white);
            QPainter painter(&title);
            window->windowIcon().paint(&painter, QRect(0, 0, 32, 32));
            painter.end();
            title.setDevicePixelRatio(1);
            QCOMPARE(title, expected);
        }
    }

    void fixedCaptionsFit_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("Elemenat") << "Label4";
        QTest::newRow("Atomski broj") << "Label5";
        QTest::newRow("Relativna atomska masa") << "Label6";
        QTest::newRow("Elektronska konfiguracija") << "Label7";
    }
    void fixedCaptionsFit()
    {
        QFETCH(QString, label);
        auto* l = control<QLabel>(&*form, label);
        QVERIFY2(labelFits(l, l->text()), qPrintable(l->text()));
    }

    void elementCaptionsFit_data()
    {
        QTest::addColumn<int>("z");
        for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
            QTest::newRow(std::string(model::ElementSymbol(z)).c_str()) << z;
        }
    }
    void elementCaptionsFit()
    {
        QFETCH(int, z);
        auto* button = control<QPushButton>(&*form, QStringLiteral("Command1(%1)").arg(z));
        QVERIFY(buttonFits(button));
        form->SelectElement(z);
        QStringList panel = {QStringLiteral("Label8"), QStringLiteral("Label9"),
                             QStringLiteral("Label10")};
        for (int k = 0; k < 4; ++k) {
            panel << QStringLiteral("Label1(%1)").arg(k) << QStringLiteral("Label2(%1)").arg(k);
        }
        for (const QString& name : panel) {
            auto* l = control<QLabel>(&*form, name);
            QVERIFY2(labelFits(l, l->text()), qPrintable(name + ": " + l->text()));
        }
    }

    void menuAndAboutCaptionsFit()
    {
        QMenuBar* bar = form->menuBar();
        for (QAction* menu : bar->actions()) {
            const QString text = menu->text().remove(QLatin1Char('&'));
            const QRect room = bar->actionGeometry(menu);
            const QRect drawn = ink(bar->font(), text, Qt::AlignLeft | Qt::AlignTop, room.size());
            QVERIFY2(drawn.width() <= room.width() * kScale, qPrintable(text));
        }
        form->mnuOProgramu_Click();
        Form2* about = Form2::instance().loaded();
        QVERIFY(about);
        QVERIFY(buttonFits(control<QPushButton>(about, QStringLiteral("Command1"))));
    }
};

PERIODNI_WIDGET_TEST_MAIN(HighDpiTest)
#include "high_dpi_test.moc"
