// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the program: whichever way it ends, every window is destroyed, the About window
// included, and all of them before the application object. Runs the program's own main() with
// a fixture that drives the windows and reports each destruction.
#include "test_main.h"

#include <QProcess>
#include <QRegularExpression>

class OrderlyEndTest : public QObject {
    Q_OBJECT

private slots:
    void destroysEveryWindowBeforeTheApplication_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("destroyed");
        QTest::newRow("Exit, main window alone")
            << "exit" << QStringList{"main window destroyed", "application destroyed"};
        QTest::newRow("Exit with the About window open")
            << "exit-about"
            << QStringList{"About window destroyed", "main window destroyed",
                           "application destroyed"};
        QTest::newRow("main window closed, then Okay on the About window")
            << "close-all"
            << QStringList{"About window destroyed", "main window destroyed",
                           "application destroyed"};
    }

    void destroysEveryWindowBeforeTheApplication()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, destroyed);
        QProcess program;
        program.start(QStringLiteral(ORDERLY_END_PROGRAM), {scenario});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(output.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
                 destroyed);
    }
};

PERIODNI_WIDGET_TEST_MAIN(OrderlyEndTest)
#include "orderly_end_test.moc"
