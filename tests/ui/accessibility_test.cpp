// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the windows' controls: their names, the panel read as a
// form, and what a selection announces.
#include "accessibility.h"
#include "design_elements.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPushButton>

#include <iterator>
#include <optional>

namespace {

QString accessibleText(QObject* object, QAccessible::Text text)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(text) : QStringLiteral("<none>");
}

// What the program asked a screen reader to say on its own, each message once per request:
// announcements where the toolkit has them, otherwise notifications as they are shown.
QStringList announced;

// Qt calls this in place of passing the event on to the platform, and only while accessibility is
// active. With it inactive, `announced` stays empty whatever the program does.
void recordAnnouncements(QAccessibleEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        announced << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }
#else
    // The source can be null, so it is tested before its role is read.
    QAccessibleInterface* source = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && source &&
        source->role() == QAccessible::Notification) {
        announced << source->text(QAccessible::Name);
    }
#endif
}

// The names of the objects that `interface` names as its `relation`.
QStringList related(QAccessibleInterface* interface, QAccessible::Relation relation)
{
    QStringList names;
    // Each entry pairs another object with flags for its relation to `interface`. The flags are
    // tested again because one entry may carry several of them, or others than those asked for.
    for (const auto& [other, kind] : interface->relations(relation)) {
        if (kind & relation) {
            names << other->text(QAccessible::Name);
        }
    }
    return names;
}

} // namespace

class AccessibilityTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    template <typename T = QWidget> T* control(const QString& name)
    {
        // Gives null both when no control has this name and when the control is not a T.
        return qobject_cast<T*>(periodni_test::findControl(&*form, name));
    }

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        // On a session bus with the accessibility bus, the toolkit turns its accessibility on
        // once it has asked the bus, soon after start.
        if (qEnvironmentVariableIsSet("PERIODNI_EXPECT_ACCESSIBILITY_BUS")) {
            // Activation arrives through the event loop, so the wait must keep processing events.
            // Without the environment variable nothing is waited for, and the announcement tests
            // skip themselves if accessibility is off.
            QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
        }
        QAccessible::installUpdateHandler(recordAnnouncements);
    }
    void init()
    {
        // Emptied before the base class's init(), not after it, so that anything announced during
        // that setup stays in the list for loadAnnouncesNothing() to see.
        announced.clear();
        MainWindowTest::init();
    }

    void elementButtonsSaySymbolAndName()
    {
        // Vodik's tells the panel, which shows it from the start; the others say only their
        // name and place.
        for (const periodni_test::DesignElement& e : periodni_test::kDesignElements) {
            auto* button = control<QPushButton>(QStringLiteral("Command1(%1)").arg(e.z));
            QCOMPARE(accessibleText(button, QAccessible::Name), QString::fromLatin1(e.symbol));
            const QString description = accessibleText(button, QAccessible::Description);
            QVERIFY2(description.startsWith(QString::fromUtf8(e.name) + QStringLiteral(", ")),
                     qPrintable(description));
            QCOMPARE(description.contains(QLatin1String("INFO")), e.z == 1);
        }
    }

    // Where the element stands: its period and its group, or the series of the two rows below.
    void elementButtonsSayTheirPlace_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("description");
        QTest::newRow("He") << 2 << "helij, 1. perioda, 18. skupina";
        QTest::newRow("Al") << 13 << "aluminij, 3. perioda, 13. skupina";
        QTest::newRow("Fe") << 26 << "željezo, 4. perioda, 8. skupina";
        QTest::newRow("La") << 57 << "lantan, 6. perioda, 3. skupina";
        QTest::newRow("Ce") << 58 << "cerij, 6. perioda, lantanoid";
        QTest::newRow("Lu") << 71 << "lutecij, 6. perioda, lantanoid";
        QTest::newRow("Hf") << 72 << "hafnij, 6. perioda, 4. skupina";
        QTest::newRow("Rn") << 86 << "radon, 6. perioda, 18. skupina";
        QTest::newRow("Ac") << 89 << "aktinij, 7. perioda, 3. skupina";
        QTest::newRow("Th") << 90 << "torij, 7. perioda, aktinoid";
        QTest::newRow("Lr") << 103 << "lorensij, 7. perioda, aktinoid";
    }
    void elementButtonsSayTheirPlace()
    {
        QFETCH(int, z);
        QFETCH(QString, description);
        QCOMPARE(accessibleText(control(QStringLiteral("Command1(%1)").arg(z)),
                                QAccessible::Description),
                 description);
    }

    // The button of the element the panel shows tells the panel too, once the focus has left
    // it (a screen reader would speak the change at once, beside the announcement); the
    // button shown before no longer does.
    void shownElementTellsThePanel()
    {
        const QString fe = QStringLiteral("željezo, 4. perioda, 8. skupina; INFO: atomski broj 26, "
                                          "relativna atomska masa 55,85, elektronska "
                                          "konfiguracija 4s 2, 3d 6");
        auto* button = control<QPushButton>(QStringLiteral("Command1(26)"));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(accessibleText(control(QStringLiteral("Command1(1)")), QAccessible::Description),
                 QStringLiteral("vodik, 1. perioda, 1. skupina"));
        QTest::qWait(50);
        QCOMPARE(accessibleText(button, QAccessible::Description),
                 QStringLiteral("željezo, 4. perioda, 8. skupina"));
        QTest::keyClick(button, Qt::Key_Right);
        QTRY_COMPARE(accessibleText(button, QAccessible::Description), fe);
        QCOMPARE(accessibleText(control(QStringLiteral("Command1(27)")), QAccessible::Description),
                 QStringLiteral("kobalt, 4. perioda, 9. skupina"));
        // Back on it, it still tells the panel; another selection takes it away.
        QTest::keyClick(control(QStringLiteral("Command1(27)")), Qt::Key_Left);
        QTRY_VERIFY(button->hasFocus());
        QTest::qWait(50);
        QCOMPARE(accessibleText(button, QAccessible::Description), fe);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1(27)")), Qt::LeftButton);
        QTRY_COMPARE(accessibleText(button, QAccessible::Description),
                     QStringLiteral("željezo, 4. perioda, 8. skupina"));
    }

    // Heard as the toolkit's own push button beside it is: the same role, actions, key bindings
    // and states, pressed while held down.
    void elementButtonsAreHeardAsPushButtons()
    {
        auto* button = control<QPushButton>(QStringLiteral("Command1(26)"));
        // The reference button has the same text, parent and geometry, so a difference in what is
        // reported comes from the kind of button and not from its place or visibility.
        auto* plain = new QPushButton(QStringLiteral("Fe"), form->centralWidget());
        plain->setGeometry(button->geometry());
        // A child added to a parent that is already visible stays hidden until shown, and a hidden
        // button would report a different state.
        plain->show();
        QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(button);
        QAccessibleInterface* toolkits = QAccessible::queryAccessibleInterface(plain);
        QCOMPARE(ours->role(), toolkits->role());
        QAccessibleActionInterface* actions = ours->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), toolkits->actionInterface()->actionNames());
        for (const QString& action : actions->actionNames()) {
            QCOMPARE(actions->keyBindingsForAction(action),
                     toolkits->actionInterface()->keyBindingsForAction(action));
        }
        QCOMPARE(ours->state(), toolkits->state()); // neither with the focus
        button->setFocus();
        // Focus may arrive only once the window is active, so this polls instead of checking once.
        QTRY_VERIFY(button->hasFocus());
        // Copied now because the two buttons cannot hold the focus at the same time: this state is
        // compared after the focus has moved to the other button.
        const QAccessible::State focused = ours->state();
        QVERIFY(focused.focused);
        plain->setFocus();
        QTRY_VERIFY(plain->hasFocus());
        QCOMPARE(focused, toolkits->state());
        // setDown() changes only the look and state of the button; it emits no click, so no
        // element is selected. Only the pressed flag is compared, since the focus is now on just
        // one of the two.
        button->setDown(true);
        plain->setDown(true);
        QVERIFY(ours->state().pressed);
        QVERIFY(toolkits->state().pressed);
        button->setDown(false);
        QVERIFY(!ours->state().pressed);
        // It lies exactly over the iron button and would otherwise remain there until its parent
        // is destroyed.
        delete plain;
    }

    void pressActionSelects()
    {
        auto* button = control<QPushButton>(QStringLiteral("Command1(26)"));
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(button);
        QAccessibleActionInterface* actions = interface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The selection need not be finished when doAction() returns, so the result is polled
        // through the name label.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(accessibleText(control(QStringLiteral("Label8")), QAccessible::Name),
                     QStringLiteral("željezo"));
    }

    void panelLabelsSayTheirText_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        // Hydrogen: one configuration slot, three empty ones.
        QTest::newRow("name") << "Label8"
                              << "vodik";
        QTest::newRow("number") << "Label9"
                                << "1";
        QTest::newRow("mass") << "Label10"
                              << "1,008";
        QTest::newRow("slot 0 subshell") << "Label1(0)"
                                         << "1s";
        QTest::newRow("slot 0 count") << "Label2(0)"
                                      << "1";
        QTest::newRow("empty slot 1 subshell") << "Label1(1)"
                                               << "";
        QTest::newRow("empty slot 3 count") << "Label2(3)"
                                            << "";
        // The slots' backdrop says the whole configuration.
        QTest::newRow("configuration") << "Label3"
                                       << "1s 1";
        // Without the blanks its caption carries.
        QTest::newRow("heading") << "Label7"
                                 << "Elektronska konfiguracija";
    }
    void panelLabelsSayTheirText()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(accessibleText(control(label), QAccessible::Name), name);
    }

    void loadAnnouncesNothing()
    {
        if (!QAccessible::isActive()) {
            QSKIP("The toolkit sends accessibility events only while a screen reader's bus "
                  "listens: see accessibility_test_with_bus");
        }
        // Hydrogen was selected at load, before the window showed; the focus on it says it.
        QTest::qWait(2 * int(ui::Announcer::kRest.count()));
        QCOMPARE(announced, QStringList());
    }

    void selectionIsAnnounced_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("expected");
        const QString fe = QStringLiteral("željezo, atomski broj 26, relativna atomska masa "
                                          "55,85, elektronska konfiguracija 4s 2, 3d 6");
        QTest::newRow("click on Fe") << 26 << "click" << QStringList{fe};
        QTest::newRow("Space on Fe") << 26 << "space" << QStringList{fe};
        QTest::newRow("Enter on Rn")
            << 86 << "enter"
            << QStringList{QStringLiteral("radon, atomski broj 86, relativna atomska masa (222), "
                                          "elektronska konfiguracija 6s 2, 4f 14, 5d 10, 6p 6")};
        QTest::newRow("click on H")
            << 1 << "click"
            << QStringList{QStringLiteral("vodik, atomski broj 1, relativna atomska masa 1,008, "
                                          "elektronska konfiguracija 1s 1")};
        // Each selection is spoken, the same one again too.
        QTest::newRow("Tc twice") << 43 << "click twice"
                                  << QStringList(
                                         2, QStringLiteral("tehnecij, atomski broj 43, relativna "
                                                           "atomska masa (97), elektronska "
                                                           "konfiguracija 5s 2, 4d 5"));
        // A burst of selections, from Fe on to the right: the last alone is spoken.
        QTest::newRow("ten in a burst")
            << 26 << "burst"
            << QStringList{QStringLiteral("brom, atomski broj 35, relativna atomska masa 79,90, "
                                          "elektronska konfiguracija 4s 2, 3d 10, 4p 5")};
        // Moving the focus selects nothing, and so says nothing of its own.
        QTest::newRow("Right arrow on Fe") << 26 << "right" << QStringList();
    }
    void selectionIsAnnounced()
    {
        if (!QAccessible::isActive()) {
            QSKIP("The toolkit sends accessibility events only while a screen reader's bus "
                  "listens: see accessibility_test_with_bus");
        }
        QFETCH(int, z);
        QFETCH(QString, how);
        QFETCH(QStringList, expected);
        auto* button = control<QPushButton>(QStringLiteral("Command1(%1)").arg(z));
        button->setFocus();
        if (how == QLatin1String("burst")) {
            for (int i = 0; i < 10; ++i) {
                button = control<QPushButton>(QStringLiteral("Command1(%1)").arg(z + i));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                if (i < 9) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                }
            }
        } else if (how.startsWith(QLatin1String("click"))) {
            QTest::mouseClick(button, Qt::LeftButton);
            if (how.endsWith(QLatin1String("twice"))) {
                QTRY_COMPARE(announced.size(), 1); // the first, once it has rested
                QTest::mouseClick(button, Qt::LeftButton);
            }
        } else {
            const Qt::Key key = how == QLatin1String("space")   ? Qt::Key_Space
                                : how == QLatin1String("enter") ? Qt::Key_Return
                                                                : Qt::Key_Right;
            QTest::keyClick(button, key);
        }
        // Said a moment later, and nothing after it.
        QTRY_COMPARE(announced, expected);
        QTest::qWait(2 * int(ui::Announcer::kRest.count()));
        QCOMPARE(announced, expected);
        if (!expected.isEmpty()) {
            // The focus stays on the button.
            QCOMPARE(QApplication::focusWidget(), button);
            QCOMPARE(form->panelText(), expected.last());
        }
    }

    // A typed word that names no element leaves the focus where the word began and says so; one
    // that begins no element's name at once, one that begins another's once the pause has come.
    void unknownWordIsSaid_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("number too high") << "200";
        QTest::newRow("no symbol") << "q";
        QTest::newRow("beginning of a symbol only") << "x";
        QTest::newRow("past a symbol") << "uuu";
    }
    void unknownWordIsSaid()
    {
        if (!QAccessible::isActive()) {
            QSKIP("The toolkit sends accessibility events only while a screen reader's bus "
                  "listens: see accessibility_test_with_bus");
        }
        QFETCH(QString, word);
        const int previous = QApplication::keyboardInputInterval();
        auto* fe = control<QPushButton>(QStringLiteral("Command1(26)"));
        fe->setFocus();
        QTRY_VERIFY(fe->hasFocus());
        // All keys within the interval, and a pause after the last short enough to wait for.
        QApplication::setKeyboardInputInterval(3600 * 1000);
        QTest::keyClicks(fe, word.chopped(1));
        QApplication::setKeyboardInputInterval(300);
        QTest::keyClicks(QApplication::focusWidget(), word.right(1));
        QTRY_COMPARE(announced, QStringList{QStringLiteral("nema elementa ") + word});
        QApplication::setKeyboardInputInterval(previous);
        QCOMPARE(QApplication::focusWidget(), fe);
    }

    // The notification that says the announcements, where the toolkit has no announcements, is
    // read only while it has something to say, and after the table, never before hydrogen.
    void notificationIsReadLast()
    {
        QAccessibleInterface* client = QAccessible::queryAccessibleInterface(control("client"));
        QCOMPARE(client->childCount(), 104);
        QCOMPARE(client->child(0)->object(), control("Command1(1)"));
        auto* fe = control<QPushButton>(QStringLiteral("Command1(26)"));
        QTest::mouseClick(fe, Qt::LeftButton);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        QTRY_COMPARE(client->childCount(), 105);
        QCOMPARE(client->child(104)->role(), QAccessible::Notification);
#else
        QTest::qWait(2 * int(ui::Announcer::kRest.count()));
        QCOMPARE(client->childCount(), 104);
#endif
        QCOMPARE(client->child(0)->object(), control("Command1(1)"));
    }

    void panelReadsAsAForm()
    {
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1(26)")), Qt::LeftButton);
        struct Field {
            const char* heading;
            const char* value;
        };
        // Heading, then its value, in the order the panel is read; the configuration is one value.
        // The headings without the blanks their captions carry.
        const Field fields[] = {{"Elemenat", "željezo"},
                                {"Atomski broj", "26"},
                                {"Relativna atomska masa", "55,85"},
                                {"Elektronska konfiguracija", "4s 2, 3d 6"}};
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(control("Frame1"));
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("INFO"));
        QCOMPARE(panel->childCount(), 2 * int(std::size(fields)));
        for (int i = 0; i < int(std::size(fields)); ++i) {
            const QString heading = QString::fromUtf8(fields[i].heading);
            const QString value = QString::fromUtf8(fields[i].value);
            QAccessibleInterface* h = panel->child(2 * i);
            QAccessibleInterface* v = panel->child(2 * i + 1);
            QCOMPARE(h->text(QAccessible::Name), heading);
            QCOMPARE(v->text(QAccessible::Name), value);
            QCOMPARE(panel->indexOfChild(v), 2 * i + 1);
            QCOMPARE(v->parent()->object(), panel->object());
            // The value is labelled by its heading alone, not by the box's title.
            QCOMPARE(related(v, QAccessible::Label), QStringList{heading});
            QCOMPARE(related(h, QAccessible::Labelled), QStringList{value});
            QCOMPARE(related(h, QAccessible::Label), QStringList());
        }
    }

    void tableHasNothingUnnamed()
    {
        // The buttons in order, then the panel; no stair segment, nothing without a name.
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1(3)")), Qt::LeftButton);
        // Lithium has just been selected, so a notification child left by that selection, if the
        // toolkit uses one, is included in the walk.
        QAccessibleInterface* client = QAccessible::queryAccessibleInterface(control("client"));
        QStringList names;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* child = client->child(i);
            // The failure message uses the design name, since the accessible name is the very
            // thing that is missing.
            QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                     qPrintable(periodni_test::designName(child->object())));
            QCOMPARE(client->indexOfChild(child), i);
            // A notification must have a name and a consistent index like any other child, but it
            // is not part of the fixed reading order checked at the end.
            if (child->role() != QAccessible::Notification) {
                names << child->text(QAccessible::Name);
            }
        }
        QStringList expected;
        // With the panel's title this makes 104 names. Comparing the lists in order catches a
        // button out of sequence as well as an extra or missing child.
        for (int z = 1; z <= 103; ++z) {
            expected << control<QPushButton>(QStringLiteral("Command1(%1)").arg(z))->text();
        }
        expected << "INFO";
        QCOMPARE(names, expected);
    }

    // A place in the reading order belongs to the child given it: a control made later at the
    // address of one removed is not read unless given a place of its own.
    void removedChildTakesItsPlaceAlong()
    {
        // Lives on the stack and owns the labels created below, so those still present are deleted
        // with it, also on an early return or skip.
        QWidget container;
        ui::readInOrder(&container);
        container.show();
        auto* listed = new QLabel(QStringLiteral("listed"), &container);
        listed->show();
        ui::setReadingPosition(listed, 1);
        // The same interface is asked again after the deletion, so a child list it had kept from
        // before would show up.
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&container);
        QCOMPARE(reading->childCount(), 1);
        // Kept only to compare addresses; it is never dereferenced once the label is gone.
        const void* address = listed;
        delete listed;
        bool reused = false;
        // Reuse of an address is up to the allocator. Labels from failed tries stay alive, so each
        // try gets a different address.
        for (int tries = 0; tries < 100 && !reused; ++tries) {
            auto* label = new QLabel(QStringLiteral("unlisted"), &container);
            label->show();
            reused = static_cast<const void*>(label) == address;
        }
        // Without a label at the old address the case in question has not occurred, so the test
        // reports a skip.
        if (!reused) {
            QSKIP("no control was made at the address of the one removed");
        }
        // Still 0 although the container now has at least one visible label, one of them at the
        // old address: position 1 went away with the label that was given it.
        QCOMPARE(reading->childCount(), 0);
    }

    void aboutWindowControlsAreNamed()
    {
        form->mnuOProgramu_Click();
        // loaded() gives null when there is no About window, so it is checked before its children
        // are looked up.
        ui::Form2* about = ui::Form2::instance().loaded();
        QVERIFY(about);
        QCOMPARE(accessibleText(about->findChild<QPushButton*>(QStringLiteral("Command1")),
                                QAccessible::Name),
                 QStringLiteral("Okay"));
        QCOMPARE(
            accessibleText(about->findChild<QLabel*>(QStringLiteral("Image1")), QAccessible::Name),
            QStringLiteral("Mikroskop"));
    }

    // Heard as a dialog with its title, whose description names its picture (a screen reader
    // reads a dialog's labels, not its pictures); the empty credits are not read at all.
    void aboutWindowIsADialog()
    {
        form->mnuOProgramu_Click();
        ui::Form2* about = ui::Form2::instance().loaded();
        QVERIFY(about);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(about);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("O Programu"));
        QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Mikroskop"));
        QAccessibleInterface* client =
            QAccessible::queryAccessibleInterface(about->findChild<QWidget*>("client"));
        QStringList names;
        for (int i = 0; i < client->childCount(); ++i) {
            names << client->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{"Mikroskop", "Okay"}));
        QCOMPARE(client->child(0)->role(), QAccessible::Graphic);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc file has to be included after it;
// otherwise its meta-object code would be missing at link time.
PERIODNI_WIDGET_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
