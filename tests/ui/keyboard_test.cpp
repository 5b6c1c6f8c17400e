// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the main window: the arrow keys move the focus through the table by where the
// buttons stand, and typing an element's symbol or number moves it to that element, without
// selecting; the focused button shows a plain rectangle around its caption
// that stands out from the face in the standard and in a dark colour scheme.
#include "contrast.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <optional>

using ui::Form1;
using ui::Form2;

namespace {

using periodni_test::contrast;

QPalette darkScheme()
{
    const QColor face(0x35, 0x35, 0x35), text(0xee, 0xee, 0xec);
    QPalette p(text, face, face.lighter(150), face.darker(150), face.darker(120), text, text,
               QColor(0x1e, 0x1e, 0x1e), QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::WindowText, text);
    return p;
}

// The reasons of the keyboard focus's moves while it lives.
class FocusReasons : public QObject {
public:
    FocusReasons() { qApp->installEventFilter(this); }
    ~FocusReasons() override { qApp->removeEventFilter(this); }
    QList<Qt::FocusReason> seen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && qobject_cast<QPushButton*>(object)) {
            seen << static_cast<QFocusEvent*>(event)->reason();
        }
        return false;
    }
};

} // namespace

class KeyboardTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    int originalInterval = 0;
    // A keyboard input interval short enough for a test to wait for the pause after a word.
    static constexpr int kPause = 300;

    QPushButton* button(int z)
    {
        return periodni_test::control<QPushButton>(&*form, QStringLiteral("Command1(%1)").arg(z));
    }

    // Where the toolkit's own buttons move the focus on `key` from element `from`: the same
    // table made of plain buttons in a group, in a window of its own that is gone afterwards.
    int toolkitsMove(int from, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget table;
        table.setFixedSize(form->centralWidget()->size());
        QButtonGroup group;
        for (int z = 1; z <= 103; ++z) {
            auto* plain = new QPushButton(button(z)->text(), &table);
            plain->setGeometry(button(z)->geometry());
            group.addButton(plain, z);
        }
        table.show();
        table.activateWindow();
        if (!QTest::qWaitForWindowActive(&table)) {
            return 0;
        }
        group.button(from)->setFocus();
        QTest::keyClick(group.button(from), key, modifiers);
        return group.id(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    }

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        originalInterval = QApplication::keyboardInputInterval();
    }

    void cleanup()
    {
        QApplication::setKeyboardInputInterval(originalInterval);
        WidgetTest::cleanup();
    }

    void arrowKeysMoveByPlace_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to"); // the same as `from` where the focus stays
        const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
        // Down and up a column, across the gap above the p-block.
        QTest::newRow("Down on B goes to Al") << 5 << down << 13;
        QTest::newRow("Up on Al goes to B") << 13 << up << 5;
        QTest::newRow("Down on H goes to Li") << 1 << down << 3;
        QTest::newRow("Down on He goes to Ne") << 2 << down << 10;
        QTest::newRow("Down on Sc goes to Y") << 21 << down << 39;
        QTest::newRow("Down on Y goes to La") << 39 << down << 57;
        QTest::newRow("Up on La goes to Y") << 57 << up << 39;
        // Along a row, across the gaps in rows 1 to 3.
        QTest::newRow("Right on H goes to He") << 1 << right << 2;
        QTest::newRow("Left on He goes to H") << 2 << left << 1;
        QTest::newRow("Right on Be goes to B") << 4 << right << 5;
        QTest::newRow("Left on Al goes to Mg") << 13 << left << 12;
        QTest::newRow("Right on Fe goes to Co") << 26 << right << 27;
        QTest::newRow("Left on Fe goes to Mn") << 26 << left << 25;
        QTest::newRow("Right on La goes to Hf") << 57 << right << 72;
        QTest::newRow("Left on Hf goes to La") << 72 << left << 57;
        // Between row 6 and the f-block, half a button to the side: the lower number wins a tie.
        QTest::newRow("Down on Hf goes to Ce") << 72 << down << 58;
        QTest::newRow("Up on Ce goes to Hf") << 58 << up << 72;
        QTest::newRow("Down on Rn goes to Lu") << 86 << down << 71;
        QTest::newRow("Up on Lu goes to At") << 71 << up << 85;
        QTest::newRow("Down on Ce goes to Th") << 58 << down << 90;
        QTest::newRow("Up on Th goes to Ce") << 90 << up << 58;
        QTest::newRow("Right on Ce goes to Pr") << 58 << right << 59;
        // No button that way: the focus stays.
        QTest::newRow("Left on Ce stays") << 58 << left << 58;
        QTest::newRow("Right on Lu stays") << 71 << right << 71;
        QTest::newRow("Up on H stays") << 1 << up << 1;
        QTest::newRow("Up on Sc stays (the panel above)") << 21 << up << 21;
        QTest::newRow("Up on Fe stays (the panel above)") << 26 << up << 26;
        QTest::newRow("Down on Fr stays") << 87 << down << 87;
        QTest::newRow("Down on Ac stays") << 89 << down << 89;
        QTest::newRow("Down on Lr stays") << 103 << down << 103;
        QTest::newRow("Right on Ne stays") << 10 << right << 10;
    }
    void arrowKeysMoveByPlace()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        button(from)->setFocus();
        QTRY_VERIFY(button(from)->hasFocus());
        FocusReasons reasons;
        QTest::keyClick(button(from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), button(to));
        // A move by keyboard, as Tab's, so the styles mark the focus as for Tab.
        QCOMPARE(reasons.seen, from == to ? QList<Qt::FocusReason>()
                                          : QList<Qt::FocusReason>{Qt::TabFocusReason});
        // Moving is not selecting: the panel still shows hydrogen.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QStringLiteral("vodik"));
    }

    // Arrow keys with Shift, Ctrl or Alt are not moves through the table: they reach the buttons
    // as the toolkit's own keys, as if the table did not look at the arrows at all. The arrows of
    // the numeric keypad are plain arrows. Each row is one where the two ways lead elsewhere.
    void modifiedArrowsAreTheToolkits_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("byPlace"); // where the plain arrow leads
        const int shift = Qt::ShiftModifier, control = Qt::ControlModifier, alt = Qt::AltModifier,
                  keypad = Qt::KeypadModifier;
        QTest::newRow("Shift+Up on Fe") << 26 << int(Qt::Key_Up) << shift << 26;
        QTest::newRow("Ctrl+Up on B") << 5 << int(Qt::Key_Up) << control << 5;
        QTest::newRow("Shift+Down on Fr") << 87 << int(Qt::Key_Down) << shift << 87;
        QTest::newRow("Ctrl+Down on Ta") << 73 << int(Qt::Key_Down) << control << 58;
        QTest::newRow("Ctrl+Left on Ce") << 58 << int(Qt::Key_Left) << control << 58;
        QTest::newRow("Alt+Right on Lr") << 103 << int(Qt::Key_Right) << alt << 103;
        QTest::newRow("Shift+Ctrl+Up on Ce") << 58 << int(Qt::Key_Up) << (shift | control) << 72;
        QTest::newRow("keypad Up on Fe") << 26 << int(Qt::Key_Up) << keypad << 26;
        QTest::newRow("keypad Down on Ta") << 73 << int(Qt::Key_Down) << keypad << 58;
    }
    void modifiedArrowsAreTheToolkits()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, byPlace);
        button(from)->setFocus();
        QTRY_VERIFY(button(from)->hasFocus());
        QTest::keyClick(button(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QWidget* const moved = QApplication::focusWidget();
        QWidget* const toolkits =
            button(toolkitsMove(from, Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
        QVERIFY2(toolkits != button(byPlace), "the row does not tell the two apart");
        const bool plain = (modifiers & ~Qt::KeypadModifier) == 0;
        QCOMPARE(moved, plain ? button(byPlace) : toolkits);
    }

    // A word that may still grow into another element's keeps the focus where the word began
    // until the next key tells, or the pause ends the word; a word that can mean one element
    // only moves it at once. So "86" moves the focus once, to Rn, never by way of O.
    void typingMovesTheFocus_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("quickly");     // all keys within the keyboard input interval
        QTest::addColumn<QList<int>>("focus"); // the focused element after each key, from H
        QTest::addColumn<int>("ended");        // and once the pause has ended the word
        QTest::newRow("symbol") << "fe" << true << QList<int>{1, 26} << 26;
        QTest::newRow("symbol in capitals") << "FE" << true << QList<int>{1, 26} << 26;
        QTest::newRow("symbol as written") << "Fe" << true << QList<int>{1, 26} << 26;
        QTest::newRow("one letter, then the pause") << "o" << true << QList<int>{1} << 8;
        QTest::newRow("c, then the pause") << "c" << true << QList<int>{1} << 6;
        QTest::newRow("two letters") << "ca" << true << QList<int>{1, 20} << 20;
        QTest::newRow("one letter, nothing longer") << "u" << true << QList<int>{92} << 92;
        QTest::newRow("no one-letter start") << "eu" << true << QList<int>{1, 63} << 63;
        QTest::newRow("number") << "26" << true << QList<int>{1, 26} << 26;
        QTest::newRow("86, not by way of O") << "86" << true << QList<int>{1, 86} << 86;
        QTest::newRow("three digits") << "103" << true << QList<int>{1, 1, 103} << 103;
        QTest::newRow("two digits, then the pause") << "10" << true << QList<int>{1, 1} << 10;
        QTest::newRow("one digit, nothing longer") << "0" << true << QList<int>{1} << 1;
        // No element is called that: the focus goes back to where the word began.
        QTest::newRow("no symbol is longer") << "mnx" << true << QList<int>{1, 25, 1} << 1;
        QTest::newRow("past a one-letter symbol") << "uuu" << true << QList<int>{92, 1, 1} << 1;
        QTest::newRow("beginning of symbols only") << "z" << true << QList<int>{1} << 1;
        QTest::newRow("unknown symbol") << "qx" << true << QList<int>{1, 1} << 1;
        QTest::newRow("number too high") << "104" << true << QList<int>{1, 1, 1} << 1;
        QTest::newRow("number far too high") << "200" << true << QList<int>{1, 20, 1} << 1;
        QTest::newRow("leading zero") << "026" << true << QList<int>{1, 1, 1} << 1;
        // Slowly, each key is a word of its own: two jumps, the first when the second key comes.
        QTest::newRow("two letters slowly") << "co" << false << QList<int>{1, 6} << 8;
        QTest::newRow("two digits slowly") << "26" << false << QList<int>{1, 2} << 6;
        QTest::newRow("unknown after a pause") << "fq" << false << QList<int>{1, 9} << 9;
        QTest::newRow("unknown after a pause, from a jump")
            << "ca" << false << QList<int>{1, 6} << 6;
    }
    void typingMovesTheFocus()
    {
        QFETCH(QString, keys);
        QFETCH(bool, quickly);
        QFETCH(QList<int>, focus);
        QFETCH(int, ended);
        button(1)->setFocus();
        QTRY_VERIFY(button(1)->hasFocus());
        FocusReasons reasons;
        for (int i = 0; i < keys.size(); ++i) {
            // No key is ever "within" a zero interval; an hour holds any test run. Before the last
            // key, one short enough for the pause to come within the test.
            const bool last = i + 1 == keys.size();
            QApplication::setKeyboardInputInterval(!quickly ? 0 : last ? kPause : 3600 * 1000);
            QTest::keyClicks(QApplication::focusWidget(), keys.mid(i, 1));
            QCOMPARE(QApplication::focusWidget(), button(focus.at(i)));
        }
        QTRY_COMPARE(QApplication::focusWidget(), button(ended));
        // Each jump a move by keyboard, as Tab's, so the styles mark the focus as for Tab, and no
        // other move: none through a partial step.
        QList<int> visited{1};
        for (const int z : focus + QList<int>{ended}) {
            if (z != visited.last()) {
                visited << z;
            }
        }
        QCOMPARE(reasons.seen, QList<Qt::FocusReason>(visited.size() - 1, Qt::TabFocusReason));
        // Moving is not selecting: the panel still shows hydrogen.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QStringLiteral("vodik"));
    }

    // Another key while a typed word waits for more ends the word, and acts on the element typed:
    // "c" and Space at once select carbon, not the element the word began on. A key that only
    // modifies the next one is no such key.
    void keyAfterAWaitingWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typedAfter"); // typed after the key, still in the word
        QTest::addColumn<int>("focus");          // then, from H
        QTest::addColumn<QString>("shown");      // the element the panel shows
        QTest::newRow("Space selects C") << "c" << int(Qt::Key_Space) << "" << 6 << "ugljik";
        QTest::newRow("Enter selects Ne") << "10" << int(Qt::Key_Return) << "" << 10 << "neon";
        QTest::newRow("Right goes on from O") << "8" << int(Qt::Key_Right) << "" << 9 << "vodik";
        QTest::newRow("Tab goes on from C") << "c" << int(Qt::Key_Tab) << "" << 7 << "vodik";
        QTest::newRow("Shift is no end") << "c" << int(Qt::Key_Shift) << "A" << 20 << "vodik";
    }
    void keyAfterAWaitingWord()
    {
        QFETCH(QString, word);
        QFETCH(int, key);
        QFETCH(QString, typedAfter);
        QFETCH(int, focus);
        QFETCH(QString, shown);
        QApplication::setKeyboardInputInterval(3600 * 1000);
        button(1)->setFocus();
        QTRY_VERIFY(button(1)->hasFocus());
        QTest::keyClicks(button(1), word);
        QCOMPARE(QApplication::focusWidget(), button(1)); // the word waits
        // The key the way the window system brings it, to the control with the focus then.
        QTest::keyClick(form->windowHandle(), Qt::Key(key));
        for (const QChar c : typedAfter) {
            QTest::keyClick(form->windowHandle(), Qt::Key(c.unicode()), Qt::ShiftModifier);
        }
        QCOMPARE(QApplication::focusWidget(), button(focus));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label8"))->text(), shown);
    }

    // A click while a typed word waits for more drops the word: the focus stays on the element
    // clicked.
    void clickDropsAWaitingWord()
    {
        QApplication::setKeyboardInputInterval(kPause);
        button(1)->setFocus();
        QTRY_VERIFY(button(1)->hasFocus());
        QTest::keyClicks(button(1), QStringLiteral("c"));
        QTest::mouseClick(button(26), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button(26));
        QTest::qWait(2 * kPause);
        QCOMPARE(QApplication::focusWidget(), button(26));
    }

    // Keys typed further apart than the keyboard input interval are words of their own, also
    // when the pause is well short of twice the interval.
    void pauseStartsANewWord()
    {
        const int interval = 400;
        QApplication::setKeyboardInputInterval(interval);
        button(1)->setFocus();
        QTest::keyClicks(button(1), QStringLiteral("c"));
        QTRY_COMPARE(QApplication::focusWidget(), button(6));
        QTest::qWait(interval * 3 / 2);
        QTest::keyClicks(button(6), QStringLiteral("o"));
        QTRY_COMPARE(QApplication::focusWidget(), button(8)); // O, not Co
    }

    // With Alt, Ctrl or Meta a letter is not typed into the table: Alt+F is no jump to F.
    void modifiedLettersDoNotJump_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+F") << int(Qt::AltModifier);
        QTest::newRow("Ctrl+F") << int(Qt::ControlModifier);
        QTest::newRow("Meta+F") << int(Qt::MetaModifier);
        QTest::newRow("Alt+Shift+F") << int(Qt::AltModifier | Qt::ShiftModifier);
    }
    void modifiedLettersDoNotJump()
    {
        QFETCH(int, modifiers);
        QApplication::setKeyboardInputInterval(kPause);
        button(26)->setFocus();
        QTRY_VERIFY(button(26)->hasFocus());
        QTest::keyClick(button(26), 'f', Qt::KeyboardModifiers(modifiers));
        QTest::qWait(2 * kPause);
        QCOMPARE(QApplication::focusWidget(), button(26));
        // Shift alone is typing: F, once the pause has come (F may grow into Fe).
        QTest::keyClick(button(26), 'f', Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), button(9));
    }

    // F10 opens the first menu, as the desktops do; Down then reaches its first item.
    void f10OpensTheMenu()
    {
        button(26)->setFocus();
        QTRY_VERIFY(button(26)->hasFocus());
        auto* program = form->findChild<QMenu*>(QStringLiteral("mnuProgram"));
        QVERIFY(program);
        QTest::keyClick(button(26), Qt::Key_F10);
        QTRY_VERIFY(program->isVisible());
        QTest::keyClick(program, Qt::Key_Down);
        QCOMPARE(program->activeAction(), form->findChild<QAction*>(QStringLiteral("mnuIzlaz")));
        QTest::keyClick(program, Qt::Key_Escape);
        QTRY_VERIFY(!program->isVisible());
    }

    void typedJumpThenSpaceSelects()
    {
        button(1)->setFocus();
        QTest::keyClicks(button(1), QStringLiteral("na"));
        QCOMPARE(QApplication::focusWidget(), button(11));
        QTest::keyClick(button(11), Qt::Key_Space);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QStringLiteral("natrij"));
    }

    void walkAlongTheStairLine()
    {
        // Down, Right, Down ... from B follows the metal/non-metal border to At.
        const QList<QPair<int, int>> steps = {
            {Qt::Key_Down, 13}, {Qt::Key_Right, 14}, {Qt::Key_Down, 32}, {Qt::Key_Right, 33},
            {Qt::Key_Down, 51}, {Qt::Key_Right, 52}, {Qt::Key_Down, 84}, {Qt::Key_Right, 85}};
        button(5)->setFocus();
        for (const auto& [key, z] : steps) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(QApplication::focusWidget(), button(z));
        }
    }

    void focusRectangleStandsOut_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("name");
        const QPalette standard = QApplication::style()->standardPalette();
        for (const char* name : {"Command1(1)", "Command1(26)", "Command1(103)", "Okay"}) {
            QTest::addRow("standard %s", name) << standard << name;
            QTest::addRow("dark %s", name) << darkScheme() << name;
        }
    }
    void focusRectangleStandsOut()
    {
        QFETCH(QPalette, palette);
        QFETCH(QString, name);
        QApplication::setPalette(palette);
        QPushButton* b = nullptr;
        if (name == QLatin1String("Okay")) {
            form->mnuOProgramu_Click();
            QVERIFY(QTest::qWaitForWindowActive(Form2::instance().loaded()));
            b = Form2::instance().loaded()->findChild<QPushButton*>(QStringLiteral("Command1"));
        } else {
            b = periodni_test::control<QPushButton>(&*form, name);
        }
        QVERIFY(b);
        QWidget* other = name == QLatin1String("Command1(26)") ? button(27) : button(26);
        if (name == QLatin1String("Okay")) {
            other = nullptr;
        }
        // The button as it looks without the focus, and with it.
        if (other) {
            other->setFocus();
        } else {
            b->clearFocus();
        }
        QTRY_VERIFY(!b->hasFocus());
        const QImage plain = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        b->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(b->hasFocus());
        const QImage focused = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(focused.size(), plain.size());

        // Inside the border, the caption's ink, and what the focus adds.
        const int inset = 3;
        const QColor face = plain.pixelColor(inset, plain.height() / 2);
        QRect ink, mark;
        int marked = 0;
        for (int y = inset; y < plain.height() - inset; ++y) {
            for (int x = inset; x < plain.width() - inset; ++x) {
                const QColor before = plain.pixelColor(x, y), after = focused.pixelColor(x, y);
                if (contrast(before, face) > 1.5) {
                    ink |= QRect(x, y, 1, 1);
                }
                if (before != after) {
                    QVERIFY2(contrast(after, before) >= 3.0,
                             qPrintable(QStringLiteral("%1 on %2 at %3,%4")
                                            .arg(after.name(), before.name())
                                            .arg(x)
                                            .arg(y)));
                    mark |= QRect(x, y, 1, 1);
                    ++marked;
                }
            }
        }
        QVERIFY(!ink.isEmpty());
        // A rectangle that encloses the caption with room to spare on every side, drawn all round.
        QVERIFY2(mark.contains(ink.adjusted(-1, -1, 1, 1)),
                 qPrintable(QStringLiteral("mark %1,%2 %3x%4 ink %5,%6 %7x%8")
                                .arg(mark.x())
                                .arg(mark.y())
                                .arg(mark.width())
                                .arg(mark.height())
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())));
        QVERIFY(marked >= 2 * (mark.width() + mark.height()) - 4);
        // Its sides one pixel clear of the caption's text box to the left and right, and just
        // outside it above and below, within the face.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents =
            b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QRect box = b->fontMetrics().boundingRect(contents, Qt::AlignCenter, b->text());
        const QRect expected = box.adjusted(-2, -1, 2, 1).intersected(contents);
        QCOMPARE(mark, expected);
    }
};

PERIODNI_WIDGET_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
