// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the windows' controls.
#include "design_elements.h"
#include "form1.h"
#include "form2.h"
#include "test_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

QString accessibleText(QObject* object, QAccessible::Text text)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(text) : QStringLiteral("<none>");
}

} // namespace

class AccessibilityTest : public periodni_test::MainWindowTest {
    Q_OBJECT

private:
    template <typename T = QWidget> T* control(const QString& name)
    {
        return form->findChild<T*>(name);
    }

private slots:
    void elementButtonsSaySymbolAndName()
    {
        for (const periodni_test::DesignElement& e : periodni_test::kDesignElements) {
            auto* button = control<QPushButton>(QStringLiteral("Command1(%1)").arg(e.z));
            QCOMPARE(accessibleText(button, QAccessible::Name), QString::fromLatin1(e.symbol));
            QCOMPARE(accessibleText(button, QAccessible::Description), QString::fromUtf8(e.name));
        }
    }

    void pressActionSelects()
    {
        auto* button = control<QPushButton>(QStringLiteral("Command1(26)"));
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(button);
        QAccessibleActionInterface* actions = interface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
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
        QTest::newRow("empty backdrop") << "Label3"
                                        << "";
        QTest::newRow("heading") << "Label7"
                                 << "Elektronska konfiguracija ";
    }
    void panelLabelsSayTheirText()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(accessibleText(control(label), QAccessible::Name), name);
    }

    void aboutWindowControlsAreNamed()
    {
        form->mnuOProgramu_Click();
        ui::Form2* about = ui::Form2::instance().loaded();
        QVERIFY(about);
        QCOMPARE(accessibleText(about->findChild<QPushButton*>(QStringLiteral("Command1")),
                                QAccessible::Name),
                 QStringLiteral("Okay"));
        QCOMPARE(
            accessibleText(about->findChild<QLabel*>(QStringLiteral("Image1")), QAccessible::Name),
            QStringLiteral("Mikroskop"));
    }
};

PERIODNI_WIDGET_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
