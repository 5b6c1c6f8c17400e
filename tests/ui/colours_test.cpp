// SPDX-License-Identifier: GPL-3.0-or-later
// Text on the windows' own fixed colours (the panel's grey and green, the About window's green)
// stays legible under any colour scheme, light or dark, set before the windows open or while they
// are open; the standard scheme keeps black text; the "INFO" caption stays yellow and the buttons
// keep the scheme's own face.
#include "colours.h"
#include "contrast.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include <optional>

using ui::Form1;
using ui::Form2;

namespace {

using periodni_test::contrast;

QPalette scheme(const QColor& window, const QColor& text, const QColor& button,
                const QColor& buttonText)
{
    QPalette p(buttonText, button, button.lighter(150), button.darker(150), button.darker(120),
               text, text, window.darker(110), window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, buttonText);
    return p;
}

// The colour of a grabbed label's strokes: its pixel that differs most from its background.
QColor strongestInk(const QImage& image, const QColor& background)
{
    QColor best = background;
    double bestContrast = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double k = contrast(c, background);
            if (k > bestContrast) {
                best = c;
                bestContrast = k;
            }
        }
    }
    return best;
}

} // namespace

class ColoursTest : public periodni_test::WidgetTest {
    Q_OBJECT

private:
    std::optional<Form1> form;

    // Every label of both windows with the fixed colour it stands on.
    // The label as a plain toolkit label, with `text` on the same background, draws it.
    static QImage asPlainLabel(const ui::OpaqueLabel* l, const QColor& text)
    {
        QLabel plain(l->text());
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(l->font());
        plain.setAlignment(l->alignment());
        plain.setWordWrap(l->wordWrap());
        plain.setFixedSize(l->size());
        plain.setAutoFillBackground(true);
        QPalette colours = plain.palette();
        colours.setColor(QPalette::Window, l->background());
        colours.setColor(QPalette::WindowText, text);
        plain.setPalette(colours);
        return plain.grab().toImage();
    }

    QList<ui::OpaqueLabel*> labels()
    {
        return form->findChildren<ui::OpaqueLabel*>() +
               Form2::instance().loaded()->findChildren<ui::OpaqueLabel*>();
    }

    void closeWindows() override
    {
        if (Form2* about = Form2::instance().loaded()) {
            about->close();
        }
        form.reset();
    }

    void open(bool schemeFirst, const QPalette& p)
    {
        if (schemeFirst) {
            QApplication::setPalette(p);
        }
        form.emplace();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        form->mnuOProgramu_Click();
        QVERIFY(QTest::qWaitForWindowExposed(Form2::instance().loaded()));
        if (!schemeFirst) {
            QApplication::setPalette(p);
            QCoreApplication::processEvents();
        }
        // Rn fills every slot of the configuration, so every value label has text.
        QTest::mouseClick(
            periodni_test::control<QPushButton>(&*form, QStringLiteral("Command1(86)")),
            Qt::LeftButton);
    }

private slots:
    void legible_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("schemeFirst");
        const QPalette standard = QApplication::style()->standardPalette();
        // Near-white text on dark faces, as GTK's and KDE's dark themes give it.
        const QPalette dark = scheme(QColor(0x24, 0x24, 0x24), QColor(0xee, 0xee, 0xec),
                                     QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec));
        // High-contrast schemes: yellow or pure white text on black.
        const QPalette yellow =
            scheme(Qt::black, QColor(255, 255, 0), Qt::black, QColor(255, 255, 0));
        const QPalette white = scheme(Qt::black, Qt::white, Qt::black, Qt::white);
        // A mid grey text, as legible on neither fixed colour.
        const QPalette grey = scheme(QColor(60, 60, 60), QColor(128, 128, 128), QColor(60, 60, 60),
                                     QColor(128, 128, 128));
        QTest::newRow("standard") << standard << true;
        QTest::newRow("dark at start") << dark << true;
        QTest::newRow("dark while open") << dark << false;
        QTest::newRow("yellow on black") << yellow << true;
        QTest::newRow("white on black while open") << white << false;
        QTest::newRow("mid grey") << grey << true;
    }
    void legible()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, schemeFirst);
        open(schemeFirst, palette);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QList<ui::OpaqueLabel*> all = labels();
        QCOMPARE(all.size(), 16 + 2);
        for (ui::OpaqueLabel* l : all) {
            const QColor background = l->background();
            QVERIFY2(background == QColor(192, 192, 192) || background == QColor(0, 128, 0),
                     qPrintable(l->objectName()));
            for (const auto group : {QPalette::Active, QPalette::Inactive}) {
                const QColor text = l->textColour(group);
                QVERIFY2(contrast(text, background) >= 4.0,
                         qPrintable(QStringLiteral("%1: %2 on %3")
                                        .arg(l->objectName(), text.name(), background.name())));
            }
            if (!l->text().isEmpty()) {
                // What is drawn, not only what the palette says.
                const QImage drawn = l->grab().toImage();
                QCOMPARE(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1), background);
                const QColor ink = strongestInk(drawn, background);
                QVERIFY2(
                    contrast(ink, background) >= 4.0,
                    qPrintable(QStringLiteral("%1 drawn %2").arg(l->objectName(), ink.name())));
            }
        }
    }

    // The colour scheme the platform gives, untouched: run under a dark desktop theme, with
    // PERIODNI_EXPECT_DARK_SCHEME set so that a theme that failed to load cannot pass unseen.
    void platformScheme()
    {
        const QPalette system = QApplication::palette();
        qInfo("scheme: window %s, button text %s",
              qPrintable(system.color(QPalette::Window).name()),
              qPrintable(system.color(QPalette::ButtonText).name()));
        if (qEnvironmentVariableIsSet("PERIODNI_EXPECT_DARK_SCHEME")) {
            QVERIFY(system.color(QPalette::Window).lightness() < 100);
            QVERIFY(system.color(QPalette::ButtonText).lightness() > 200);
        }
        open(true, system);
        for (ui::OpaqueLabel* l : labels()) {
            const QColor background = l->background();
            const QColor text = l->textColour(QPalette::Active);
            QVERIFY2(contrast(text, background) >= 4.0, qPrintable(l->objectName()));
            if (!l->text().isEmpty()) {
                const QColor ink = strongestInk(l->grab().toImage(), background);
                QVERIFY2(contrast(ink, background) >= 4.0, qPrintable(l->objectName()));
            }
        }
    }

    void textColours_data()
    {
        QTest::addColumn<QPalette>("before"); // when the windows open
        QTest::addColumn<QPalette>("after");  // set while they are open
        QTest::addColumn<QColor>("onGreen");
        QTest::addColumn<QColor>("onGrey");
        const QPalette standard = QApplication::style()->standardPalette();
        const QPalette white = scheme(Qt::black, Qt::white, Qt::black, Qt::white);
        const QColor offWhite(0xee, 0xee, 0xec);
        const QPalette dark =
            scheme(QColor(0x24, 0x24, 0x24), offWhite, QColor(0x35, 0x35, 0x35), offWhite);
        // The standard scheme: black everywhere, as the windows were designed.
        QTest::newRow("standard") << standard << standard << QColor(Qt::black) << QColor(Qt::black);
        // White reads on the green (5:1) but not on the grey: the headings keep the scheme's
        // text colour, the values turn black.
        QTest::newRow("white at start") << white << white << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("white while open")
            << standard << white << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark while open") << standard << dark << offWhite << QColor(Qt::black);
        QTest::newRow("back to standard")
            << white << standard << QColor(Qt::black) << QColor(Qt::black);
        // Coloured button texts, each with a window text of another colour, on both fixed
        // colours: kept from 4:1 up, otherwise black or white; red counts three times as much
        // as blue towards luminance (sRGB: 0.2126 and 0.0722). Contrasts from the sRGB rule.
        const QColor black(Qt::black), whiteText(Qt::white);
        auto coloured = [](const QColor& buttonText, const QColor& windowText) {
            return scheme(QColor(0xfa, 0xfa, 0xfa), windowText, QColor(0xe0, 0xe0, 0xe0),
                          buttonText);
        };
        const QColor blue(0, 0, 255), red(255, 0, 0);
        // Blue: 4.7:1 on the grey, kept, and 1.7:1 on the green; red: 2.2:1 and 1.3:1.
        QTest::newRow("blue buttons, red windows")
            << coloured(blue, red) << coloured(blue, red) << whiteText << blue;
        QTest::newRow("red buttons, blue windows")
            << coloured(red, blue) << coloured(red, blue) << whiteText << black;
        // Just under and just over 4:1 on the grey (3.8 and 4.2) ...
        const QColor violet(105, 0, 255), royal(0, 40, 255);
        QTest::newRow("violet 3.8:1 on the grey")
            << coloured(violet, royal) << coloured(violet, royal) << whiteText << black;
        QTest::newRow("royal blue 4.2:1 on the grey")
            << coloured(royal, black) << coloured(royal, black) << whiteText << royal;
        // ... and on the green.
        const QColor lime(70, 255, 0), gold(255, 235, 0);
        QTest::newRow("lime 3.8:1 on the green")
            << coloured(lime, gold) << coloured(lime, gold) << whiteText << black;
        QTest::newRow("gold 4.2:1 on the green")
            << coloured(gold, lime) << coloured(gold, lime) << gold << black;
    }
    void textColours()
    {
        QFETCH(QPalette, before);
        QFETCH(QPalette, after);
        QFETCH(QColor, onGreen);
        QFETCH(QColor, onGrey);
        open(true, before);
        QApplication::setPalette(after);
        for (ui::OpaqueLabel* l : labels()) {
            const bool green = l->background() == QColor(0, 128, 0);
            QCOMPARE(l->textColour(QPalette::Active), green ? onGreen : onGrey);
            // Drawn in it, exactly as the toolkit's own label with those colours draws its text.
            QTRY_COMPARE(l->grab().toImage(), asPlainLabel(l, green ? onGreen : onGrey));
        }
        // The menu bar keeps the scheme's own background, not the window's grey.
        QTRY_COMPARE(form->menuBar()->palette().color(QPalette::Window),
                     after.color(QPalette::Window));
    }

    void captionStaysYellowAndButtonsKeepTheirFace_data() { legible_data(); }
    void captionStaysYellowAndButtonsKeepTheirFace()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, schemeFirst);
        open(schemeFirst, palette);
        auto* frame = form->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QCOMPARE(frame->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        const QImage drawn = frame->grab().toImage();
        bool yellow = false;
        for (int x = 0; x < 60 && !yellow; ++x) {
            for (int y = 0; y < 14 && !yellow; ++y) {
                const QColor c = drawn.pixelColor(x, y);
                yellow = c.red() > 224 && c.green() > 224 && c.blue() < 32;
            }
        }
        QVERIFY(yellow);
        QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
        buttons << Form2::instance().loaded()->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 104);
        for (QPushButton* b : buttons) {
            QVERIFY2(b->palette().color(QPalette::Button) == palette.color(QPalette::Button),
                     qPrintable(periodni_test::designName(b)));
            QCOMPARE(b->palette().color(QPalette::ButtonText), palette.color(QPalette::ButtonText));
        }
    }
};

PERIODNI_WIDGET_TEST_MAIN(ColoursTest)
#include "colours_test.moc"
