// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout, stacking, fonts, menus, keyboard and what a selection shows.
#include "design_elements.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTimer>

#include <optional>

using ui::Form1;

namespace {

using periodni_test::twips;

// Where a button stands, worked out from the periodic table itself: period and group, with the
// lanthanides and actinides in two rows of their own.
QRect expectedButtonPlace(int z)
{
    // The 14 lanthanides 58 to 71 run left to right from 1920 twips. At 15 twips to the pixel Ce
    // starts at x 128 and Lu at x 544, half a column off the main grid, which has 112 and 144
    // there.
    if (z >= 58 && z <= 71) {
        return twips(1920 + 480 * (z - 58), 4080, 495, 495);
    }
    // Same x positions as the lanthanides, one 480-twip row lower: Th starts at y 304, where Ce's
    // last pixel row lies.
    if (z >= 90 && z <= 103) {
        return twips(1920 + 480 * (z - 90), 4560, 495, 495);
    }
    // Indexed by period. The leading 0 lets period 1 subtract nothing, and the closing 118 ends
    // the search below for every z the tests pass.
    const int nobleGases[] = {0, 2, 10, 18, 36, 54, 86, 118};
    int period = 1;
    // Stops at the first noble gas not below z. For Fe, 26 exceeds 2, 10 and 18 but not 36, so the
    // period is 4.
    while (z > nobleGases[period]) {
        ++period;
    }
    // Place within the period, counted from 1: Fe gives 26 - 18 = 8. Periods 4 and 5 have 18
    // elements, so there the position is already the column.
    const int position = z - nobleGases[period - 1];
    int column = position;
    if (period == 1) {
        // Helium is second in its period but stands above the other noble gases, in column 18.
        column = z == 1 ? 1 : 18;
    } else if (position > 2 && (period == 2 || period == 3)) {
        // Periods 2 and 3 have no d block, so from the third element on they skip ten columns: B,
        // z = 5, has position 3 and goes to column 13.
        column = position + 10;
    } else if (position > 2 && period >= 6) {
        // La and Ac stay in column 3. After them the 14 elements placed in the separate rows are
        // taken out of the count: Hf has position 72 - 54 = 18 and lands in column 4, Rn has 32
        // and lands in column 18.
        column = (z == 57 || z == 89) ? 3 : position - 14;
    }
    // Buttons are 495 twips (33 pixels) wide on a 480-twip (32-pixel) pitch, so neighbours share
    // one pixel column or row. The stacking tests depend on that overlap. Hf comes out at x (240 +
    // 480 * 3) / 15 = 112.
    return twips(240 + 480 * (column - 1), 480 * period, 495, 495);
}

// Texts of the information panel at one moment. The two lists run in parallel: subshells[k] and
// counts[k] belong to slot k, 0 to 3, and an unused slot holds two empty strings.
struct Panel {
    QStringList subshells, counts;
    QString name, number, mass;
};

} // namespace

// Tests the window from outside, by control name, by client-area point and by key. Many tests
// expect hydrogen in the panel and the focus on its button when they begin, so they rely on a
// newly built window and must not depend on one another's clicks.
class Form1Test : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    // The buttons' parent and the origin of the points used below, which therefore do not change
    // with the height of the menu bar.
    QWidget* client() { return form->centralWidget(); }
    template <typename T = QWidget> T* control(const QString& name)
    {
        // The namespace is needed: this member hides the free function of the same name.
        return periodni_test::control<T>(&*form, name);
    }
    QPushButton* button(int z)
    {
        // The index in a button's name is the atomic number itself, so iron is Command1(26).
        return control<QPushButton>(QStringLiteral("Command1(%1)").arg(z));
    }
    QLabel* label(const QString& name) { return control<QLabel>(name); }
    // Copies the texts out, so a Panel taken before a click still holds the old selection
    // afterwards.
    Panel panel()
    {
        Panel p;
        for (int k = 0; k < 4; ++k) {
            p.subshells << label(QStringLiteral("Label1(%1)").arg(k))->text();
            p.counts << label(QStringLiteral("Label2(%1)").arg(k))->text();
        }
        p.name = label(QStringLiteral("Label8"))->text();
        p.number = label(QStringLiteral("Label9"))->text();
        p.mass = label(QStringLiteral("Label10"))->text();
        return p;
    }
    // The widget a user's click at `point` of the client area reaches.
    QWidget* widgetAt(QPoint point) { return client()->childAt(point); }
    // Sends the click to whatever widget is on top at the point, not to a chosen button, so
    // stacking decides who gets it. The null check has to come before the mapping: childAt finds
    // nothing where the client area is bare.
    void clickAt(QPoint point)
    {
        QWidget* target = widgetAt(point);
        QVERIFY(target);
        // mouseClick takes a position in the target's own coordinates, which matters for nested
        // children such as the labels in Frame1.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(client(), point));
    }

private slots:
    void initTestCase()
    {
        // This slot hides the base class's, so the shared set-up has to be called by name.
        WidgetTest::initTestCase();
        // QFontInfo gives the family really matched, not the one asked for. The log then shows
        // which font a failed fit was measured with.
        qInfo("font: %s %.1fpt (%s)", qPrintable(QFontInfo(QApplication::font()).family()),
              QApplication::font().pointSizeF(), qPrintable(QApplication::style()->name()));
    }

    void window()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Periodni sustav elemenata"));
        QCOMPARE(client()->size(), QSize(604, 366));
        // The background picture covers the client, which fills nothing under it.
        QCOMPARE(QImage(QStringLiteral(":/pictures/background.bmp")).size(), QSize(612, 370));
        // The client starts directly under the menu bar, whose height depends on style and font;
        // the total height below is therefore computed and not a fixed number.
        QCOMPARE(client()->geometry().topLeft(), QPoint(0, form->menuBar()->height()));
        QCOMPARE(form->size(), QSize(604, 366 + form->menuBar()->height()));
        // Equal limits make the window's size fixed.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!form->windowIcon().isNull());
    }

    void buttonGeometry_data()
    {
        QTest::addColumn<int>("z");
        // One row per button, tagged with its number, so a misplaced button fails alone and the
        // others are still checked.
        for (int z = 1; z <= 103; ++z) {
            QTest::addRow("%d", z) << z;
        }
    }
    void buttonGeometry()
    {
        QFETCH(int, z);
        QPushButton* b = button(z);
        QCOMPARE(b->parentWidget(), client());
        QCOMPARE(b->geometry(), expectedButtonPlace(z));
        QVERIFY(client()->rect().contains(b->geometry()));
        // In either state QPushButton clicks itself on Return, and styles may draw a default
        // button differently.
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
        QVERIFY(b->icon().isNull());
    }

    void buttonMargins()
    {
        // 240 twips from the left, 165 from the right, 435 from the bottom.
        QRect all;
        // Uniting with a null rectangle gives the other one, so `all` needs no starting value and
        // ends as the bounding box of the 103 buttons.
        for (int z = 1; z <= 103; ++z) {
            all |= button(z)->geometry();
        }
        QCOMPARE(all.left(), 16);
        // QRect::right() is the last pixel inside, hence the + 1. Column 18 starts at 560 and is
        // 33 wide, so it ends at 593, and 604 - 593 = 11.
        QCOMPARE(client()->width() - (all.right() + 1), 11);
        // The actinide row starts at 304 and ends at 337; 366 - 337 = 29.
        QCOMPARE(client()->height() - (all.bottom() + 1), 29);
    }

    void buttonCaptions_data()
    {
        // Spot checks written out by hand, mostly where the layout breaks: the ends of the first
        // row, La before the separate row, Lu at its end and Hf after it. The next test goes
        // through the design table.
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("caption");
        QTest::newRow("H") << 1 << "H";
        QTest::newRow("He") << 2 << "He";
        QTest::newRow("Fe") << 26 << "Fe";
        QTest::newRow("La") << 57 << "La";
        QTest::newRow("Lu") << 71 << "Lu";
        QTest::newRow("Hf") << 72 << "Hf";
        QTest::newRow("Ac") << 89 << "Ac";
        QTest::newRow("Lr") << 103 << "Lr";
    }
    void buttonCaptions()
    {
        QFETCH(int, z);
        QFETCH(QString, caption);
        QCOMPARE(button(z)->text(), caption);
    }

    void everyButtonCarriesItsDesignedSymbol()
    {
        for (const periodni_test::DesignElement& e : periodni_test::kDesignElements) {
            QCOMPARE(button(e.z)->text(), QString::fromLatin1(e.symbol));
        }
    }

    void panelGeometry_data()
    {
        // Places are relative to Frame1, not to the client area. The captions are those before any
        // click, so the value labels show hydrogen.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("caption");
        const QColor green(0, 128, 0), grey(192, 192, 192);
        QTest::newRow("Label4") << "Label4" << twips(120, 240, 1935, 255) << green << "Elemenat";
        QTest::newRow("Label5") << "Label5" << twips(120, 480, 1935, 255) << green
                                << "Atomski broj ";
        QTest::newRow("Label6") << "Label6" << twips(120, 720, 2055, 255) << green
                                << "Relativna atomska masa";
        QTest::newRow("Label7") << "Label7" << twips(120, 1110, 1875, 255) << green
                                << "Elektronska konfiguracija ";
        QTest::newRow("Label8") << "Label8" << twips(2040, 240, 1095, 255) << grey << "vodik";
        QTest::newRow("Label9") << "Label9" << twips(2040, 480, 1095, 255) << grey << "1";
        QTest::newRow("Label10") << "Label10" << twips(2040, 720, 1095, 255) << grey << "1,008";
        // The grey backdrop of the four slots: it spans 2040 to 4020 twips, while the slots lie
        // between 2055 and 3990.
        QTest::newRow("Label3") << "Label3" << twips(2040, 975, 1980, 420) << grey << "";
        const char* subshells[] = {"1s", "", "", ""};
        const char* counts[] = {"1", "", "", ""};
        // Slots repeat every 480 twips. The count stands 120 twips (8 pixels) higher than its
        // subshell, like an exponent, and starts one pixel before the subshell's box ends: 2055 +
        // 255 = 2310 against 2295.
        for (int k = 0; k < 4; ++k) {
            const QString l1 = QStringLiteral("Label1(%1)").arg(k);
            const QString l2 = QStringLiteral("Label2(%1)").arg(k);
            QTest::newRow(qPrintable(l1))
                << l1 << twips(2055 + 480 * k, 1110, 255, 255) << grey << subshells[k];
            QTest::newRow(qPrintable(l2))
                << l2 << twips(2295 + 480 * k, 990, 255, 255) << grey << counts[k];
        }
    }
    void panelGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QColor, background);
        QFETCH(QString, caption);
        auto* l = control<ui::OpaqueLabel>(name);
        // Geometry is relative to the parent, so the places compared next mean something only once
        // the parent is known to be Frame1.
        QCOMPARE(l->parentWidget(), control(QStringLiteral("Frame1")));
        QCOMPARE(l->geometry(), place);
        QCOMPARE(l->background(), background);
        QCOMPARE(l->textColour(QPalette::Active),
                 QApplication::palette().color(QPalette::ButtonText));
        // The background as seen, in the corner no text reaches.
        const QImage seen = l->grab().toImage();
        // The text is aligned left and top, which leaves the bottom right corner to the
        // background. Taking the size from the image keeps the index right at other pixel ratios
        // too.
        QCOMPARE(seen.pixelColor(seen.width() - 1, seen.height() - 1), background);
        QCOMPARE(l->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(l->wordWrap());
        QCOMPARE(l->frameShape(), QFrame::NoFrame);
        QCOMPARE(l->text(), caption);
    }

    // The toolkit draws a window's labels in the inactive group's colours while another window
    // is active: each group keeps its own legible text colour.
    void panelTextInTheWindowsColourGroup_data()
    {
        QTest::addColumn<bool>("aboutInFront");
        QTest::newRow("main window active") << false;
        QTest::newRow("main window behind the About window") << true;
    }
    void panelTextInTheWindowsColourGroup()
    {
        // The labels are drawn under three schemes and the pictures compared, so the test needs no
        // knowledge of which pixels are text.
        QFETCH(bool, aboutInFront);
        // Black and a blue-black, both legible on the grey and on the green (4:1 and more), so
        // that each is drawn as the scheme gives it.
        const QColor active(Qt::black);
        const QColor inactive(0, 0, 20);
        // Changes the text colour alone; the other roles stay as the application has them, so any
        // difference between two pictures comes from the text.
        auto scheme = [](const QColor& forActive, const QColor& forInactive) {
            QPalette p = QApplication::palette();
            p.setColor(QPalette::Active, QPalette::ButtonText, forActive);
            p.setColor(QPalette::Inactive, QPalette::ButtonText, forInactive);
            return p;
        };
        // The labels come in the same order each time, so two lists can be compared picture by
        // picture.
        auto drawn = [this] {
            QList<QImage> images;
            for (ui::OpaqueLabel* l : form->findChildren<ui::OpaqueLabel*>()) {
                images << l->grab().toImage();
            }
            return images;
        };
        // The About window must really be active before anything is drawn, because a window's
        // activation decides which colour group its widgets use.
        if (aboutInFront) {
            form->mnuOProgramu_Click();
            QVERIFY(QTest::qWaitForWindowActive(ui::Form2::instance().loaded()));
        }
        // As drawn where both groups have the colour this window's group must give.
        auto use = [this](const QPalette& p) {
            // The new palette is waited for in both groups on each label; drawing sooner could
            // still picture the previous scheme.
            QApplication::setPalette(p);
            // The scheme reaches the window's widgets a turn later.
            for (ui::OpaqueLabel* l : form->findChildren<ui::OpaqueLabel*>()) {
                for (const auto group : {QPalette::Active, QPalette::Inactive}) {
                    QTRY_COMPARE(l->palette().color(group, QPalette::ButtonText),
                                 p.color(group, QPalette::ButtonText));
                }
            }
        };
        const QColor expected = aboutInFront ? inactive : active;
        // The reference: with the expected colour in both groups, it does not matter which group
        // is used. With About in front that colour is the blue-black (0, 0, 20).
        use(scheme(expected, expected));
        const QList<QImage> inExpected = drawn();
        // Now the groups differ, and the pictures match the reference only if the labels take the
        // group that fits the window's state.
        use(scheme(active, inactive));
        QCOMPARE(drawn(), inExpected);
        // And not as drawn in the other group's colour.
        const QColor other = aboutInFront ? active : inactive;
        // The counter-check: labels that ignored the scheme, or two colours that draw alike, would
        // pass the comparison above but fail here.
        use(scheme(other, other));
        QVERIFY(drawn() != inExpected);
    }

    void frame()
    {
        auto* frame = control<QGroupBox>(QStringLiteral("Frame1"));
        QCOMPARE(frame->parentWidget(), client());
        // In pixels (104, 24, 281, 97). The stacking test adds this 104 and 24 to points inside
        // the frame.
        QCOMPARE(frame->geometry(), twips(1560, 360, 4215, 1455));
        QCOMPARE(frame->title(), QStringLiteral("INFO"));
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(frame->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // The frame fills the gap over the transition metals: it ends at y 121, and their first
        // row starts at 128.
        for (int z = 1; z <= 103; ++z) {
            QVERIFY2(!frame->geometry().intersects(button(z)->geometry()),
                     qPrintable(button(z)->text()));
        }
        // Inside, the frame is exactly the green of the background picture's ground, and its
        // caption is yellow.
        const QImage drawn = frame->grab().toImage();
        // A point clear of the labels: right of Label8, which ends at x 209, and above Label3,
        // which starts at y 65.
        QCOMPARE(QColor(drawn.pixel(250, 30)), QColor(0, 128, 0));
        // Searches the top left 60 by 14 pixels and stops at the first hit. The green ground has
        // no red, so it cannot pass for yellow.
        bool yellowCaption = false;
        for (int x = 0; x < 60 && !yellowCaption; ++x) {
            for (int y = 0; y < 14 && !yellowCaption; ++y) {
                // Antialiased glyphs: a pixel of nearly full yellow is a stroke.
                const QColor c = drawn.pixel(x, y);
                yellowCaption = c.red() > 224 && c.green() > 224 && c.blue() < 32;
            }
        }
        QVERIFY(yellowCaption);
    }

    void stairSegments_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QRect>("place");
        // Buttons on the two sides of the segment. For the upright ones, 75 twips wide, `above` is
        // the left neighbour and `below` the right one.
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        // Each segment runs along the shared edge of two buttons.
        QTest::newRow("Picture1") << 1 << twips(6015, 1425, 495, 75) << 5 << 13;
        // Covers x 431 to 435, across the column x 432 that Al and Si share.
        QTest::newRow("Picture8") << 8 << twips(6465, 1455, 75, 495) << 13 << 14;
        QTest::newRow("Picture3") << 3 << twips(6495, 1890, 495, 75) << 14 << 32;
        QTest::newRow("Picture7") << 7 << twips(6945, 1890, 75, 495) << 32 << 33;
        QTest::newRow("Picture6") << 6 << twips(6975, 2370, 495, 75) << 33 << 51;
        QTest::newRow("Picture2") << 2 << twips(7440, 2385, 75, 495) << 51 << 52;
        QTest::newRow("Picture5") << 5 << twips(7455, 2835, 495, 75) << 52 << 84;
        QTest::newRow("Picture4") << 4 << twips(7905, 2865, 75, 495) << 84 << 85;
    }
    void stairSegments()
    {
        QFETCH(int, number);
        QFETCH(QRect, place);
        QFETCH(int, above);
        QFETCH(int, below);
        QWidget* segment = control(QStringLiteral("Picture%1").arg(number));
        QCOMPARE(segment->geometry(), place);
        // Yellow in every pixel, drawn over whatever lies under it.
        const QImage seen = form->centralWidget()->grab(place).toImage();
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                QCOMPARE(seen.pixelColor(x, y), QColor(255, 255, 0));
            }
        }
        // Together with the pixel check this proves the segment lies on both buttons and not just
        // beside them.
        QVERIFY(segment->geometry().intersects(button(above)->geometry()));
        QVERIFY(segment->geometry().intersects(button(below)->geometry()));
        // Drawn over both buttons: the middle of the segment shows the segment.
        QCOMPARE(widgetAt(place.center()), segment);
    }

    void stairLineIsUnbroken()
    {
        // Consecutive segments touch or overlap, from Picture1 down to Picture4.
        const int order[] = {1, 8, 3, 7, 6, 2, 5, 4};
        // The array follows the line on screen, not the numbers in the names; eight segments give
        // seven joints.
        for (int i = 0; i + 1 < 8; ++i) {
            const QRect a = control(QStringLiteral("Picture%1").arg(order[i]))->geometry();
            const QRect b = control(QStringLiteral("Picture%1").arg(order[i + 1]))->geometry();
            // Rectangles that merely touch do not intersect for QRect, so one of them is grown by
            // a pixel on each side first.
            QVERIFY2(a.adjusted(-1, -1, 1, 1).intersects(b), qPrintable(QString::number(order[i])));
        }
    }

    void stacking_data()
    {
        // The points are worked out from the layout: La covers x 80 to 112 and Hf starts at 112,
        // so x 112 belongs to both. Points in the frame are written as the frame's origin, 104 and
        // 24, plus the place inside it.
        QTest::addColumn<QPoint>("point"); // in the client area
        QTest::addColumn<QString>("expected");
        // The one-pixel overlaps between neighbours: the higher atomic number is on top.
        QTest::newRow("La|Hf") << QPoint(112, 200) << "Command1(72)";
        // H covers y 32 to 64 and Li starts at y 64.
        QTest::newRow("H|Li") << QPoint(30, 64) << "Command1(3)";
        QTest::newRow("Fe|Co") << QPoint(272, 140) << "Command1(27)";
        QTest::newRow("Ce|Th") << QPoint(140, 304) << "Command1(90)";
        QTest::newRow("Lu|Lr-row") << QPoint(560, 304) << "Command1(103)";
        // Label10 covers the end of Label6; the slot labels stand on their backdrop.
        QTest::newRow("Label10 over Label6") << QPoint(104 + 140, 24 + 50) << "Label10";
        QTest::newRow("Label1(0) on Label3") << QPoint(104 + 140, 24 + 80) << "Label1(0)";
        QTest::newRow("Label2(3) on Label3") << QPoint(104 + 249, 24 + 70) << "Label2(3)";
        // Label3 starts at x 136, one pixel before the first slot, and at y 92 the point is also
        // below the slots, which end at 90.
        QTest::newRow("Label3 between slots") << QPoint(104 + 136, 24 + 92) << "Label3";
    }
    void stacking()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, expected);
        QWidget* top = widgetAt(point);
        QVERIFY(top);
        QCOMPARE(periodni_test::designName(top), expected);
    }

    void stackingOrder_data()
    {
        // Bottom to top, as Qt keeps a widget's children; the design lists them top down.
        QTest::addColumn<QString>("container");
        QTest::addColumn<QStringList>("bottomToTop");
        QStringList client;
        // Ascending order is what puts the higher atomic number on top in the shared pixels.
        for (int z = 1; z <= 103; ++z) {
            client << QStringLiteral("Command1(%1)").arg(z);
        }
        // The frame and the stair segments follow the buttons, so the segments are drawn over
        // them.
        client << "Frame1";
        // The segments' order is not that of their numbers: 4 comes after 6.
        for (const int n : {1, 2, 3, 5, 6, 4, 7, 8}) {
            client << QStringLiteral("Picture%1").arg(n);
        }
        QTest::newRow("client area") << "client" << client;
        QStringList frame;
        // Label3 has to come first as the backdrop, and Label10 after Label6, whose end it covers.
        for (int n = 3; n <= 10; ++n) {
            frame << QStringLiteral("Label%1").arg(n);
        }
        for (const char* array : {"Label1", "Label2"}) {
            for (int k = 0; k < 4; ++k) {
                frame << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(k);
            }
        }
        QTest::newRow("Frame1") << "Frame1" << frame;
    }
    void stackingOrder()
    {
        QFETCH(QString, container);
        QFETCH(QStringList, bottomToTop);
        QStringList shown;
        // children() also holds objects that are not widgets, such as actions or layouts; the cast
        // leaves them out. Raising or lowering a widget changes this order, so the check covers
        // that as well.
        for (QObject* child : control(container)->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // The screen reader's announcement has no size and draws nothing: it stacks nowhere.
            if (widget && widget->objectName() != QLatin1String("announcement")) {
                shown << periodni_test::designName(widget);
            }
        }
        QCOMPARE(shown, bottomToTop);
    }

    void clickOnOverlapSelectsTheUpperButton()
    {
        clickAt(QPoint(112, 200)); // the shared column of La and Hf
        QCOMPARE(panel().name, QStringLiteral("hafnij"));
        // One pixel to the left only La is hit. The name has to change back from hafnij, so the
        // second check cannot pass on the first click's result.
        clickAt(QPoint(111, 200));
        QCOMPARE(panel().name, QStringLiteral("lantan"));
    }

    void clickOnStairLineDoesNothing()
    {
        // The centre is (433, 113), which is on the Si button too: a segment that let clicks
        // through would select silicon.
        clickAt(control(QStringLiteral("Picture8"))->geometry().center());
        QCOMPARE(panel().name, QStringLiteral("vodik"));
    }

    void captionsFit()
    {
        // Every text that a control can show must fit it in the font actually used.
        auto fits = [](QLabel* l, const QString& text) {
            // Measured with the label's own font and against its whole box, height included, since
            // a line taller than the label is cut off.
            const QFontMetrics metrics(l->font());
            return metrics.horizontalAdvance(text) <= l->width() && metrics.height() <= l->height();
        };
        for (const char* name : {"Label4", "Label5", "Label6", "Label7"}) {
            QLabel* l = label(QString::fromLatin1(name));
            QVERIFY2(fits(l, l->text()), name);
        }
        // Clicking through the elements puts each name, number, mass and slot text into the labels
        // it has to fit.
        for (int z = 1; z <= 103; ++z) {
            QTest::mouseClick(button(z), Qt::LeftButton);
            const Panel p = panel();
            QVERIFY2(fits(label("Label8"), p.name), qPrintable(p.name));
            QVERIFY2(fits(label("Label9"), p.number), qPrintable(p.number));
            QVERIFY2(fits(label("Label10"), p.mass), qPrintable(p.mass));
            for (int k = 0; k < 4; ++k) {
                QVERIFY(fits(label(QStringLiteral("Label1(%1)").arg(k)), p.subshells[k]));
                QVERIFY(fits(label(QStringLiteral("Label2(%1)").arg(k)), p.counts[k]));
            }
            QPushButton* b = button(z);
            // The style decides how much of a button is left for text after border and padding, so
            // the caption is measured against that rectangle and not the button's width.
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const QRect contents =
                b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= contents.width(),
                     qPrintable(b->text()));
        }
        auto* frame = control<QGroupBox>(QStringLiteral("Frame1"));
        QVERIFY(frame->fontMetrics().horizontalAdvance(frame->title()) < frame->width());
    }

    void fontIsTheProgramFont()
    {
        // QFontInfo reports the font in use: a substitute chosen by the system fails here even if
        // the label asked for a listed family.
        const QFontInfo info(label("Label7")->font());
        QVERIFY2(ui::preferredFontFamilies().contains(info.family()), qPrintable(info.family()));
        // Windows shrunk to fit a wider fallback font would have less than the design's 8 points.
        QCOMPARE(label("Label7")->font().pointSizeF(), 8.0);
    }

    void menus()
    {
        const QList<QAction*> bar = form->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0]->text(), QStringLiteral("Program"));
        // The ampersand makes P the menu's Alt key. "Program" has none, so Alt+P is not ambiguous.
        QCOMPARE(bar[1]->text(), QStringLiteral("&Pomoć"));
        struct Item {
            QString menu, command, text;
            QKeySequence shortcut;
        };
        const Item items[] = {
            {"mnuProgram", "mnuIzlaz", "&Izlaz", QKeySequence(Qt::CTRL | Qt::Key_I)},
            {"mnuPomoc", "mnuOProgramu", "&O Programu", QKeySequence(Qt::CTRL | Qt::Key_O)},
        };
        for (const Item& item : items) {
            auto* menu = control<QMenu>(item.menu);
            // The size is checked before first() is called, which needs a list that is not empty.
            QCOMPARE(menu->actions().size(), 1);
            QAction* command = menu->actions().first();
            QCOMPARE(command->objectName(), item.command);
            QCOMPARE(command->text(), item.text);
            QCOMPARE(command->shortcut(), item.shortcut);
            QVERIFY(command->isEnabled() && command->isVisible() && !command->isCheckable());
            QVERIFY(!command->isSeparator());
        }
    }

    void altPOpensHelpMenu()
    {
        auto* help = control<QMenu>(QStringLiteral("mnuPomoc"));
        QTest::keyClick(&*form, Qt::Key_P, Qt::AltModifier);
        // The menu may open only after events have been handled, so the test polls for it.
        QTRY_VERIFY(help->isVisible());
        // Sent to the menu, which has the keyboard while open. Closing it keeps the popup from
        // taking input after this test.
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
    }

    void aboutShortcutWorksFromAnyButton_data()
    {
        QTest::addColumn<int>("z");
        QTest::newRow("H") << 1;
        QTest::newRow("Fe") << 26;
        QTest::newRow("Lr") << 103;
    }
    void aboutShortcutWorksFromAnyButton()
    {
        QFETCH(int, z);
        // The focus is set without a click, so the panel is still at hydrogen when the shortcut is
        // pressed.
        button(z)->setFocus();
        QTest::keyClick(button(z), Qt::Key_O, Qt::ControlModifier);
        // loaded() gives null until the About window exists, so the test waits for it to become
        // non-null.
        QTRY_VERIFY(ui::Form2::instance().loaded());
        QCOMPARE(panel().name, QStringLiteral("vodik")); // the shortcut is not a click
    }

    void exitShortcutEndsTheProgram_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("Ctrl+I on H") << 1 << false;
        QTest::newRow("Ctrl+I on Rn") << 86 << false;
        QTest::newRow("menu command") << 1 << true;
        QTest::newRow("with About open") << 26 << false;
    }
    void exitShortcutEndsTheProgram()
    {
        QFETCH(int, z);
        QFETCH(bool, viaMenu);
        // This row differs in its set-up and not in its data, so it is recognised by its tag.
        if (QByteArray(QTest::currentDataTag()) == "with About open") {
            form->mnuOProgramu_Click();
            QTRY_VERIFY(ui::Form2::instance().loaded());
            // About has just been opened and may hold the activation; the main window must have it
            // back for its shortcut to respond.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&*form));
        }
        button(z)->setFocus();
        // Runs once exec() below has started, because a request to quit made before the loop runs
        // would be lost. The captured locals stay alive, since exec() is called in this same
        // function.
        QTimer::singleShot(0, this, [&] {
            if (viaMenu) {
                control<QAction>(QStringLiteral("mnuIzlaz"))->trigger();
            } else {
                QTest::keyClick(button(z), Qt::Key_I, Qt::ControlModifier);
            }
        });
        // A safety net, so a broken shortcut fails the test instead of hanging it.
        QTimer::singleShot(10000, this, [] { QCoreApplication::exit(99); });
        // Status 0 is the ordinary end; 99 can only come from the safety net.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void tabOrderFollowsAtomicNumber()
    {
        QCOMPARE(QApplication::focusWidget(), button(1));
        for (int z = 2; z <= 103; ++z) {
            // The key goes to whichever widget has the focus, as a user's would, so a wrong step
            // shows at the next comparison.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button(z));
        }
        // After Lr the focus wraps round to H: nothing else in the window, the frame and menu bar
        // included, is a tab stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(1));
    }

    void keyboardActivatesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("name");
        QTest::newRow("Space") << int(Qt::Key_Space) << 26 << "željezo";
        QTest::newRow("Return") << int(Qt::Key_Return) << 43 << "tehnecij";
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 103 << "lorensij";
    }
    void keyboardActivatesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, z);
        QFETCH(QString, name);
        button(z)->setFocus();
        // Key_Enter is the keypad's key and arrives with the keypad modifier; Return and Space
        // come without one.
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(button(z), Qt::Key(key), modifiers);
        // None of the names is vodik, so the panel must have changed because of the key.
        QCOMPARE(panel().name, name);
    }

    void hydrogenAtStart()
    {
        const Panel p = panel();
        QCOMPARE(p.name, QStringLiteral("vodik"));
        QCOMPARE(p.number, QStringLiteral("1"));
        QCOMPARE(p.mass, QStringLiteral("1,008"));
        QCOMPARE(p.subshells, QStringList({"1s", "", "", ""}));
        QCOMPARE(p.counts, QStringList({"1", "", "", ""}));
    }

    void placeholdersAreReplacedBeforeTheWindowShows()
    {
        // A second window, built and never shown: the texts must be in place after construction,
        // without waiting for a show event.
        Form1 hidden;
        QVERIFY(!hidden.isVisible());
        for (QLabel* l : hidden.findChildren<QLabel*>()) {
            for (const char* placeholder : {"L1", "L2", "Label8", "Label9", "Label10"}) {
                QVERIFY2(l->text() != QLatin1String(placeholder), qPrintable(l->objectName()));
            }
        }
    }

    void selection_data()
    {
        // The clicks are made one after another in the same window, so a row can show what an
        // earlier selection leaves behind.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("mass");
        QTest::addColumn<QStringList>("subshells");
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("Fe") << QList<int>{26} << "željezo"
                            << "26"
                            << "55,85" << QStringList{"4s", "3d", "", ""}
                            << QStringList{"2", "6", "", ""};
        // The slots hold the electrons beyond the preceding noble gas: 2 + 14 + 10 + 6 = 32, and
        // Xe's 54 + 32 = 86.
        QTest::newRow("Rn fills all slots")
            << QList<int>{86} << "radon"
            << "86"
            << "(222)" << QStringList{"6s", "4f", "5d", "6p"} << QStringList{"2", "14", "10", "6"};
        // Na uses slot 0 alone, so the three others must be emptied and not left with radon's
        // values.
        QTest::newRow("Na after Rn empties slots 1-3")
            << QList<int>{86, 11} << "natrij"
            << "11"
            << "22,99" << QStringList{"3s", "", "", ""} << QStringList{"1", "", "", ""};
        QTest::newRow("Tc keeps parentheses")
            << QList<int>{43} << "tehnecij"
            << "43"
            << "(97)" << QStringList{"5s", "4d", "", ""} << QStringList{"2", "5", "", ""};
        QTest::newRow("Lr") << QList<int>{103} << "lorensij"
                            << "103"
                            << "(260)" << QStringList{"7s", "5f", "6d", ""}
                            << QStringList{"2", "14", "1", ""};
        // A second click on the chosen element must neither clear nor alter the panel.
        QTest::newRow("same button twice")
            << QList<int>{26, 26} << "željezo"
            << "26"
            << "55,85" << QStringList{"4s", "3d", "", ""} << QStringList{"2", "6", "", ""};
        QTest::newRow("H again after Lr")
            << QList<int>{103, 1} << "vodik"
            << "1"
            << "1,008" << QStringList{"1s", "", "", ""} << QStringList{"1", "", "", ""};
        QTest::newRow("Hg with its ž")
            << QList<int>{80} << "živa"
            << "80"
            << "200,6" << QStringList{"6s", "4f", "5d", ""} << QStringList{"2", "14", "10", ""};
    }
    void selection()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, mass);
        QFETCH(QStringList, subshells);
        QFETCH(QStringList, counts);
        // The panel is read once after the last click; the states in between are not compared.
        for (const int z : clicks) {
            QTest::mouseClick(button(z), Qt::LeftButton);
        }
        const Panel p = panel();
        QCOMPARE(p.name, name);
        QCOMPARE(p.number, number);
        QCOMPARE(p.mass, mass);
        QCOMPARE(p.subshells, subshells);
        QCOMPARE(p.counts, counts);
    }

    void panelIgnoresTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("formatted"); // 1234.5 as the locale writes it
        // The two locales use comma and point in opposite roles. A mass passed through number
        // formatting, such as 1,008, would come out changed in at least one of them.
        QTest::newRow("decimal comma, thousands point")
            << QLocale(QLocale::Croatian, QLocale::Croatia) << "1.234,5";
        QTest::newRow("decimal point, thousands comma")
            << QLocale(QLocale::English, QLocale::UnitedStates) << "1,234.5";
    }
    void panelIgnoresTheLocale()
    {
        // The panel writes the name and the mass as stored and the number in plain digits: no
        // locale's separators creep in, for any element.
        QFETCH(QLocale, locale);
        QFETCH(QString, formatted);
        QLocale::setDefault(locale);
        // The default locale belongs to the whole process, and a failed QCOMPARE returns at once;
        // the guard resets it on that path too. It needs a name, since a temporary would reset it
        // immediately.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        // Makes sure the locale is in force and formats as the row says; otherwise the loop below
        // would prove nothing.
        QCOMPARE(QLocale().toString(1234.5), formatted);
        for (const periodni_test::DesignElement& e : periodni_test::kDesignElements) {
            QTest::mouseClick(button(e.z), Qt::LeftButton);
            const Panel p = panel();
            QCOMPARE(p.name, QString::fromUtf8(e.name));
            QCOMPARE(p.number, QString::number(e.z));
            QCOMPARE(p.mass, QString::fromLatin1(e.mass));
        }
    }

    void selectionOutsideTheElementsIsARuntimeError_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("error");
        // 0 and 110 are stopped by the index check, error 9. 104 gets past it and fails when its
        // name is looked up, error 326.
        QTest::newRow("0") << 0 << 9;
        QTest::newRow("104 has no name") << 104 << 326;
        QTest::newRow("110") << 110 << 9;
    }
    void selectionOutsideTheElementsIsARuntimeError()
    {
        QFETCH(int, z);
        QFETCH(int, error);
        try {
            // Called directly, as no button has these numbers. Without an event handler in
            // between, the error reaches the catch below instead of being reported and ending the
            // program.
            form->SelectElement(z);
            QFAIL("no run-time error");
        } catch (const platform::RuntimeError& e) {
            // Only RuntimeError is caught here, so an exception of another type is not taken for
            // the expected one.
            QCOMPARE(static_cast<int>(e.number()), error);
        }
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it.
PERIODNI_WIDGET_TEST_MAIN(Form1Test)
#include "form1_test.moc"
