// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' font: the design font or a metric-compatible family at 8 points where one exists,
// otherwise the system's sans-serif made just small enough that everything fits; every caption,
// element name and mass text fits its control; and the windows keep that font when the
// application font changes while they are open, as a desktop's platform theme does.
//
// Run several times under different fontconfig set-ups (see CMakeLists.txt); PERIODNI_EXPECT_FONT
// names the family the run must end up with.
#include "application.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"
#include "window_font.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>

#include <optional>

using ui::Form1;
using ui::Form2;

namespace {

// A text and the width, in pixels at 96 dpi, that the design gives it.
struct Slot {
    QString what;
    QString text;
    int width;
    int height;
};

const QStringList metricCompatible = {"MS Sans Serif", "Liberation Sans", "Arimo",
                                      "Arial",         "Nimbus Sans",     "Nimbus Sans L",
                                      "Helvetica",     "TeX Gyre Heros",  "FreeSans"};

// The family a font is drawn in, without the foundry Qt adds where two provide it
// ("Nimbus Sans [URW ]").
QString familyOf(const QFont& font)
{
    return QFontInfo(font).family().section(QLatin1String(" ["), 0, 0);
}

int buttonContentWidth(QPushButton* b, const QFont& font)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.fontMetrics = QFontMetrics(font);
    option.text = b->text();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
}

using periodni_test::control;

} // namespace

class FontsTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    QLabel* label(const char* name) { return control<QLabel>(&*form, QString::fromLatin1(name)); }
    Form2* openAbout()
    {
        form->mnuOProgramu_Click();
        return Form2::instance().loaded();
    }

    // Every text the windows show, with the room the design gives it. The headings' room ends
    // where a label stacked above them begins (Label10 covers the end of Label6).
    QList<Slot> shownTexts()
    {
        QList<Slot> all = {
            {"Label4", label("Label4")->text(), 1935 / 15, 17},
            {"Label5", label("Label5")->text(), 1935 / 15, 17},
            {"Label6", label("Label6")->text(), (2040 - 120) / 15, 17},
            {"Label7", label("Label7")->text(), 1875 / 15, 17},
        };
        for (int z = 1; z <= 103; ++z) {
            QTest::mouseClick(control<QPushButton>(&*form, QStringLiteral("Command1(%1)").arg(z)),
                              Qt::LeftButton);
            all << Slot{"name", label("Label8")->text(), 1095 / 15, 17}
                << Slot{"number", label("Label9")->text(), 1095 / 15, 17}
                << Slot{"mass", label("Label10")->text(), 1095 / 15, 17};
            for (int k = 0; k < 4; ++k) {
                all << Slot{"subshell",
                            label(qPrintable(QStringLiteral("Label1(%1)").arg(k)))->text(),
                            255 / 15, 17}
                    << Slot{"count", label(qPrintable(QStringLiteral("Label2(%1)").arg(k)))->text(),
                            255 / 15, 17};
            }
        }
        return all;
    }

    // The first text that does not fit in `font`, or an empty string; `height` false looks at
    // the widths alone.
    QString firstMisfit(const QList<Slot>& all, const QFont& font, bool height = true)
    {
        const QFontMetrics metrics(font);
        for (const Slot& s : all) {
            if (metrics.horizontalAdvance(s.text.trimmed()) > s.width ||
                (height && metrics.height() > s.height)) {
                return s.what + QLatin1String(": ") + s.text;
            }
        }
        QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
        if (Form2* about = Form2::instance().loaded()) {
            buttons << about->findChildren<QPushButton*>();
        }
        for (QPushButton* b : buttons) {
            if (metrics.horizontalAdvance(b->text()) > buttonContentWidth(b, font)) {
                return b->text();
            }
        }
        return {};
    }

    // Every control of both windows with its font, to compare before and after.
    QList<QPair<QString, QFont>> fonts()
    {
        QList<QPair<QString, QFont>> all;
        QList<QWidget*> widgets = form->findChildren<QWidget*>();
        widgets << &*form;
        if (Form2* about = Form2::instance().loaded()) {
            widgets << about << about->findChildren<QWidget*>();
        }
        for (QWidget* w : widgets) {
            if (!w->isWindow() || w == &*form || w->objectName() == QLatin1String("Form2")) {
                all << qMakePair(w->objectName(), w->font());
            }
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        qInfo("window font: %s %.2fpt", qPrintable(QFontInfo(ui::Form1().font()).family()),
              ui::Form1().font().pointSizeF());
    }

    void familyAndSize()
    {
        const QString family = familyOf(label("Label7")->font());
        const QByteArray expected = qgetenv("PERIODNI_EXPECT_FONT");
        if (!expected.isEmpty()) {
            QCOMPARE(family, QString::fromUtf8(expected));
        }
        if (metricCompatible.contains(family)) {
            QCOMPARE(label("Label7")->font().pointSizeF(), 8.0);
        } else {
            // Smaller than designed, but not smaller than it need be: a quarter point more and
            // something no longer fits.
            const double size = label("Label7")->font().pointSizeF();
            QVERIFY2(size < 8.0 && size >= 5.0, qPrintable(QString::number(size)));
            openAbout();
            QFont larger = label("Label7")->font();
            larger.setPointSizeF(size + 0.25);
            QVERIFY(!firstMisfit(shownTexts(), larger).isEmpty());
        }
        // The credits keep their proportion to the window text.
        Form2* about = openAbout();
        const double credits =
            control<QLabel>(about, QStringLiteral("Label1"))->font().pointSizeF();
        QCOMPARE(credits / label("Label7")->font().pointSizeF(), 13.5 / 8.0);
        QCOMPARE(familyOf(control<QLabel>(about, QStringLiteral("Label1"))->font()), family);
    }

    void everythingFits()
    {
        openAbout();
        const QString misfit = firstMisfit(shownTexts(), label("Label7")->font());
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        // And each control really uses that font.
        for (const auto& [name, font] : fonts()) {
            QVERIFY2(familyOf(font) == familyOf(label("Label7")->font()), qPrintable(name));
        }
    }

    // The fit at its edges, each with a font of the windows' own family made so that one thing
    // alone decides. First the line height: ascent and descent together against the labels'
    // 17 pixels (255 twips), with the advances halved so that every width fits.
    void fitCountsTheWholeLineHeight_data()
    {
        QTest::addColumn<bool>("tall"); // taller than 17 pixels, its ascent alone shorter
        QTest::newRow("a line of 18 pixels or more") << true;
        QTest::newRow("a line of 16 pixels or less") << false;
    }
    void fitCountsTheWholeLineHeight()
    {
        QFETCH(bool, tall);
        QFont font = label("Label7")->font();
        font.setLetterSpacing(QFont::PercentageSpacing, 50);
        int pixels = tall ? 10 : 30;
        for (;; pixels += tall ? 1 : -1) {
            font.setPixelSize(pixels);
            const double height = QFontMetricsF(font).height();
            if (tall ? height >= 18.0 : height <= 16.0) {
                break;
            }
        }
        qInfo("%d pixels: line %.1f, ascent %.1f", pixels, QFontMetricsF(font).height(),
              QFontMetricsF(font).ascent());
        if (tall) {
            QVERIFY(QFontMetricsF(font).ascent() <= 16.0);
        }
        openAbout();
        const QString misfit = firstMisfit(shownTexts(), font, false);
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        QCOMPARE(ui::designTextsFit(font), !tall);
    }

    // Then a heading's room, which ends where a label stacked above it begins: Label10 covers
    // the last 9 of Label6's 137 pixels. Word spacing widens "Relativna atomska masa" (two
    // blanks) to a given width, and the other texts with a blank (one each) less.
    void fitLeavesOutWhatIsCovered_data()
    {
        QTest::addColumn<double>("width"); // of Label6's text
        QTest::addColumn<bool>("fits");
        QTest::newRow("into the covered part") << 132.5 << false;
        QTest::newRow("up to the covered part") << 127.0 << true;
    }
    void fitLeavesOutWhatIsCovered()
    {
        QFETCH(double, width);
        QFETCH(bool, fits);
        const QString heading = label("Label6")->text();
        QCOMPARE(heading.count(QLatin1Char(' ')), 2);
        // Small enough that the spacing, not the letters, makes the width.
        QFont font = label("Label7")->font();
        int pixels = 14;
        do {
            font.setPixelSize(--pixels);
        } while (QFontMetricsF(font).horizontalAdvance(heading) > 95.0);
        font.setWordSpacing((width - QFontMetricsF(font).horizontalAdvance(heading)) / 2);
        QVERIFY2(qAbs(QFontMetricsF(font).horizontalAdvance(heading) - width) < 0.5,
                 qPrintable(QString::number(QFontMetricsF(font).horizontalAdvance(heading))));
        // Every text fits where nothing covers Label6: only the cover can decide.
        openAbout();
        QList<Slot> uncovered = shownTexts();
        for (Slot& slot : uncovered) {
            if (slot.what == QLatin1String("Label6")) {
                slot.width = 2055 / 15;
            }
        }
        const QString misfit = firstMisfit(uncovered, font);
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        QCOMPARE(ui::designTextsFit(font), fits);
    }

    void fontStaysWhenTheApplicationFontChanges_data()
    {
        QTest::addColumn<QFont>("applicationFont");
        QTest::addColumn<bool>("aboutFirst");
        // What desktop platform themes set a second after start.
        QTest::newRow("DejaVu Sans 12") << QFont("DejaVu Sans", 12) << true;
        QTest::newRow("Serif 14 bold italic, About opened after")
            << QFont("DejaVu Serif", 14, QFont::Bold, true) << false;
        QTest::newRow("Sans 6") << QFont("Sans Serif", 6) << true;
    }
    void fontStaysWhenTheApplicationFontChanges()
    {
        QFETCH(QFont, applicationFont);
        QFETCH(bool, aboutFirst);
        const QFont original = QApplication::font();
        if (aboutFirst) {
            openAbout();
        }
        const QList<QPair<QString, QFont>> before = fonts();
        const QSize size = form->size();
        QApplication::setFont(applicationFont);
        QCoreApplication::processEvents();
        if (!aboutFirst) {
            openAbout();
        }
        const QList<QPair<QString, QFont>> after = fonts();
        QApplication::setFont(original);
        // Opened after: the About window, its client area and its four controls.
        QCOMPARE(after.size(), before.size() + (aboutFirst ? 0 : 6));
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].first, before[i].first);
            QVERIFY2(after[i].second == before[i].second, qPrintable(after[i].first));
        }
        QCOMPARE(form->size(), size);
        for (const auto& [name, font] : after) {
            QVERIFY2(!font.italic() && font.weight() == QFont::Normal, qPrintable(name));
            QVERIFY2(familyOf(font) == familyOf(before.first().second), qPrintable(name));
        }
    }
};

PERIODNI_WIDGET_TEST_MAIN(FontsTest)
#include "fonts_test.moc"
