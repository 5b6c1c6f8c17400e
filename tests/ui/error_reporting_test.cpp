// SPDX-License-Identifier: GPL-3.0-or-later
// A run-time error that escapes an event handler: the user sees it in a Croatian message box,
// standard error gets it too, and the program ends with a non-zero status.
#include "catalogue.h"
#include "error_reporting.h"
#include "form1.h"
#include "test_main.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <sstream>

using platform::ErrorNumber;

namespace {

struct Shown {
    QString title, text, button;
    bool critical = false;
};

} // namespace

class ErrorReportingTest : public periodni_test::WidgetTest {
    Q_OBJECT

private:
    std::ostringstream errors;

    // Raises `handler` from the event loop, reads and dismisses the message box it shows, and
    // returns the loop's exit status.
    int raiseInEventLoop(const std::function<void()>& handler, Shown& shown)
    {
        QTimer::singleShot(0, this, [handler] { platform::raiseEvent(handler); });
        // The box is modal: it runs its own loop, in which this timer finds it.
        auto* finder = new QTimer(this);
        connect(finder, &QTimer::timeout, this, [&shown, finder] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            finder->stop();
            shown.title = box->windowTitle();
            shown.text = box->text();
            shown.critical = box->icon() == QMessageBox::Critical;
            const QList<QAbstractButton*> buttons = box->buttons();
            shown.button = buttons.size() == 1 ? buttons.first()->text() : QString();
            box->accept();
        });
        finder->start(10);
        QTimer::singleShot(10000, this, [] { QCoreApplication::exit(99); });
        const int status = QCoreApplication::exec();
        delete finder;
        return status;
    }

private slots:
    void initTestCase()
    {
        WidgetTest::initTestCase();
        platform::setErrorStream(&errors);
    }
    void cleanupTestCase() { platform::setErrorStream(nullptr); }
    void init() { errors.str({}); }

    void escapingErrorIsReportedAndEndsTheProgram_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("overflow") << 6 << "Pogreška u izvođenju '6':\n\nPreljev";
        QTest::newRow("subscript") << 9 << "Pogreška u izvođenju '9':\n\nIndeks izvan raspona";
        QTest::newRow("resource") << 326
                                  << "Pogreška u izvođenju '326':\n\nResurs s identifikatorom "
                                     "'104' nije pronađen";
    }
    void escapingErrorIsReportedAndEndsTheProgram()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        Shown shown;
        const int status = raiseInEventLoop(
            [number] {
                throw platform::RuntimeError(static_cast<ErrorNumber>(number),
                                             number == 326 ? "104" : "");
            },
            shown);
        QCOMPARE(status, platform::kRuntimeErrorExitStatus);
        QCOMPARE(shown.title, QStringLiteral("Periodni sustav elemenata"));
        QCOMPARE(shown.text, message);
        QVERIFY(shown.critical);
        // Qt's own button text is Croatian too.
        QCOMPARE(shown.button, QStringLiteral("U redu"));
        QCOMPARE(QString::fromStdString(errors.str()),
                 QStringLiteral("periodni-sustav: ") + message + QLatin1Char('\n'));
    }

    void realFaultsTakeTheSamePath_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("mass text id past 16 bits") << 0 << "Pogreška u izvođenju '6':";
        QTest::newRow("selection outside the elements") << 1 << "Pogreška u izvođenju '9':";
        QTest::newRow("element without a name") << 2 << "Pogreška u izvođenju '326':";
    }
    void realFaultsTakeTheSamePath()
    {
        QFETCH(int, fault);
        QFETCH(QString, firstLine);
        ui::Form1 form;
        Shown shown;
        const int status = raiseInEventLoop(
            [&form, fault] {
                switch (fault) {
                case 0:
                    // The id Z + 109 is formed in checked 16-bit arithmetic.
                    (void)model::MassText(32700);
                    break;
                case 1:
                    form.Command1_Click(0);
                    break;
                default:
                    form.Command1_Click(104);
                    break;
                }
            },
            shown);
        QCOMPARE(status, platform::kRuntimeErrorExitStatus);
        QCOMPARE(shown.text.section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    void errorWhileTheMainWindowIsBuiltEndsInOrder()
    {
        // The program itself, failing in the main window's load event before any event loop
        // runs: it still ends as it does later on, the main window and then the application
        // destroyed, with the error's status, and without showing the window.
        QProcess program;
        program.start(QStringLiteral(START_UP_ERROR_PROGRAM), {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), platform::kRuntimeErrorExitStatus);
        // Line by line, whatever the system ends its lines with (Windows: "\r\n").
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(output.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
                 QStringList({"main window destroyed", "application destroyed"}));
        const QString errorOutput = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(errorOutput.contains(QStringLiteral("periodni-sustav: Pogreška u izvođenju "
                                                     "'326':")),
                 qPrintable(errorOutput));
    }

    void handlerWithoutErrorReturnsNormally()
    {
        bool ran = false;
        QVERIFY(platform::raiseEvent([&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(errors.str().empty());
    }
};

PERIODNI_WIDGET_TEST_MAIN(ErrorReportingTest)
#include "error_reporting_test.moc"
