// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's first frame is drawn on the user-interface thread alone: Qt's raster engine
// starts a pool of threads for large blends, which would stay in memory for the rest of the run.
#include "form1.h"
#include "test_main.h"

#include <QDir>

namespace {

// The process's threads, as Linux lists them; -1 where it does not.
int threads()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    return tasks.exists() ? int(tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()) : -1;
}

} // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { periodni_test::installMessageFilter(); }

    void mainWindowStartsNoThread()
    {
        const int before = threads();
        if (before < 0) {
            QSKIP("no /proc/self/task here");
        }
        ui::Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.repaint(); // the whole window, as on its first frame
        QCOMPARE(threads(), before);
    }
};

PERIODNI_WIDGET_TEST_MAIN(FirstFrameTest)
#include "first_frame_test.moc"
