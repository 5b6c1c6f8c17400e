// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program in a real X window, under a real window manager: what the window
// manager is told, what a user sees on the screen, and how the program ends.
//
// Runs inside with-desktop.sh. The program is driven from outside with xdotool and wmctrl, the
// way a user's mouse and keyboard reach it; the screen is read back with a grab of the root
// window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

QString binary;   // the installed periodni-sustav
QString pictures; // the committed pictures, to compare the screen with

QString tool(const QString& program, const QStringList& arguments, int* status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    if (status) {
        *status = process.exitCode();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The visible top-level window titled exactly `title`, or 0.
qulonglong findWindow(const QString& title, bool wait = true)
{
    for (int attempt = 0; attempt < (wait ? 100 : 1); ++attempt) {
        const QString ids = tool("xdotool", {"search", "--onlyvisible", "--name",
                                             "^" + QRegularExpression::escape(title) + "$"});
        if (!ids.isEmpty()) {
            return ids.split('\n').first().toULongLong();
        }
        QTest::qWait(100);
    }
    return 0;
}

// The window's own area on the screen (inside the window manager's frame).
QRect screenGeometry(qulonglong window)
{
    const QString info = tool("xwininfo", {"-id", QString::number(window)});
    auto value = [&](const char* field) {
        const QRegularExpression re(QString::fromLatin1(field) + ":\\s+(-?\\d+)");
        return re.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height")};
}

QString windowProperty(qulonglong window, const char* name)
{
    return tool("xprop", {"-id", QString::number(window), QString::fromLatin1(name)});
}

QList<qulonglong> numbers(const QString& text)
{
    QList<qulonglong> values;
    const QString list = text.section('=', 1);
    for (const QString& item : list.split(',', Qt::SkipEmptyParts)) {
        values << item.trimmed().toULongLong(nullptr, 0);
    }
    return values;
}

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

void click(QPoint screenPoint)
{
    tool("xdotool", {"mousemove", "--sync", QString::number(screenPoint.x()),
                     QString::number(screenPoint.y()), "click", "1"});
}

void activateAndPress(qulonglong window, const QString& keys)
{
    tool("xdotool", {"windowactivate", "--sync", QString::number(window)});
    tool("xdotool", {"key", "--clearmodifiers", keys});
}

QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

// Places in the client area, as the window is laid out.
const QRect kStairSegments[] = {twips(6015, 1425, 495, 75), twips(6465, 1455, 75, 495),
                                twips(6495, 1890, 495, 75), twips(6945, 1890, 75, 495),
                                twips(6975, 2370, 495, 75), twips(7440, 2385, 75, 495),
                                twips(7455, 2835, 495, 75), twips(7905, 2865, 75, 495)};
const QRect kFrame = twips(1560, 360, 4215, 1455);

QList<QRect> buttonPlaces()
{
    struct Run {
        int count, left, top;
    };
    const Run runs[] = {{1, 240, 480},   {1, 8400, 480},   {2, 240, 960},   {6, 6000, 960},
                        {2, 240, 1440},  {6, 6000, 1440},  {18, 240, 1920}, {18, 240, 2400},
                        {3, 240, 2880},  {15, 1680, 2880}, {3, 240, 3360},  {14, 1920, 4080},
                        {14, 1920, 4560}};
    QList<QRect> places;
    for (const Run& run : runs) {
        for (int i = 0; i < run.count; ++i) {
            places << twips(run.left + 480 * i, run.top, 495, 495);
        }
    }
    return places;
}

int countDifferent(const QImage& a, const QImage& b, const QRect& area)
{
    int different = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            different += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return different;
}

} // namespace

class RealWindowTest : public QObject {
    Q_OBJECT

private:
    QProcess program;
    qulonglong main = 0;
    QPoint client; // top-left of the client area on the screen

    bool exitsWith(int status)
    {
        return program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit &&
               program.exitCode() == status;
    }
    bool stillRunning() { return !program.waitForFinished(500); }

private slots:
    void init()
    {
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(binary, {});
        QVERIFY(program.waitForStarted());
        main = findWindow("Periodni sustav elemenata");
        QVERIFY(main);
        QTest::qWait(300); // the first frame
        const QRect window = screenGeometry(main);
        // The menu bar sits above the 604 x 366 client area.
        client = QPoint(window.left(), window.bottom() + 1 - 366);
    }

    void cleanup()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void windowManagerHints()
    {
        const QRect window = screenGeometry(main);
        QCOMPARE(window.width(), 604);
        QVERIFY(window.height() > 366);

        // Motif hints: functions and decorations without minimize and maximize.
        const QList<qulonglong> motif = numbers(windowProperty(main, "_MOTIF_WM_HINTS"));
        QCOMPARE(motif.size(), 5);
        const qulonglong functions = motif[1], decorations = motif[2];
        QVERIFY(functions & 0x20);                    // close
        QVERIFY(!(functions & (0x01 | 0x08 | 0x10))); // neither all, minimize nor maximize
        QVERIFY(decorations & 0x10);                  // the control menu
        QVERIFY(!(decorations & (0x01 | 0x20 | 0x40)));

        // A fixed size, so the window manager offers neither resizing nor maximizing.
        const QString sizes = windowProperty(main, "WM_NORMAL_HINTS");
        const QString size = QStringLiteral("%1 by %2").arg(window.width()).arg(window.height());
        QVERIFY2(sizes.contains("minimum size: " + size), qPrintable(sizes));
        QVERIFY2(sizes.contains("maximum size: " + size), qPrintable(sizes));
        const QString actions = windowProperty(main, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
        QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), qPrintable(actions));
        QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE"), qPrintable(actions));

        // Asking the window manager to maximize it changes nothing.
        tool("wmctrl",
             {"-i", "-r", QString::number(main), "-b", "add,maximized_vert,maximized_horz"});
        QTest::qWait(300);
        QCOMPARE(screenGeometry(main).size(), window.size());

        QVERIFY(!windowProperty(main, "_NET_WM_ICON").contains("not found"));
        QVERIFY(windowProperty(main, "WM_CLASS").contains("periodni-sustav"));
        // The menu entry names the window's class (the second of WM_CLASS's two names), by which
        // a desktop finds the entry, its name and icon, for the running window.
        const QRegularExpression wmClass("= \"[^\"]*\", \"([^\"]*)\"$");
        const QString windowClass = wmClass.match(windowProperty(main, "WM_CLASS")).captured(1);
        QVERIFY(!windowClass.isEmpty());
        const QDir applications(QFileInfo(binary).dir().filePath("../share/applications"));
        const QStringList entries = applications.entryList({"*.desktop"}, QDir::Files);
        QCOMPARE(entries.size(), 1);
        QFile entry(applications.filePath(entries.first()));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
        QCOMPARE(lines.filter(QRegularExpression("^StartupWMClass=")),
                 QStringList("StartupWMClass=" + windowClass));
    }

    void whatTheUserSees()
    {
        const QImage screen = grabScreen();
        const QImage shot = screen.copy(QRect(client, QSize(604, 366)));
        shot.save(QDir::temp().filePath("periodni-sustav-window.png"));
        const QRgb yellow = qRgb(255, 255, 0), green = qRgb(0, 128, 0), grey = qRgb(192, 192, 192);

        // The stair line is yellow all through, over the button edges.
        QRegion stair;
        for (const QRect& segment : kStairSegments) {
            stair += segment;
            for (int y = segment.top(); y <= segment.bottom(); ++y) {
                for (int x = segment.left(); x <= segment.right(); ++x) {
                    QVERIFY2(shot.pixel(x, y) == yellow,
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
        // ... and in one piece: yellow connects its upper-left end to its lower-right end.
        QList<QPoint> todo = {kStairSegments[0].topLeft()};
        QSet<quint64> seen;
        bool reachedEnd = false;
        while (!todo.isEmpty()) {
            const QPoint p = todo.takeLast();
            const quint64 key = quint64(p.y()) << 32 | quint32(p.x());
            if (!shot.rect().contains(p) || seen.contains(key) || shot.pixel(p) != yellow) {
                continue;
            }
            seen.insert(key);
            reachedEnd |= p == kStairSegments[7].bottomRight();
            todo << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
        }
        QVERIFY(reachedEnd);

        // The panel: green ground, grey value labels and configuration backdrop.
        QCOMPARE(shot.pixel(kFrame.topLeft() + QPoint(250, 30)), green);
        QCOMPARE(shot.pixel(kFrame.topLeft() + QPoint(136 + 100, 65 + 20)), grey);

        // Wherever no control stands, the background picture shows, pixel for pixel.
        QImage background(pictures + "/background.bmp");
        QVERIFY(!background.isNull());
        background = background.convertToFormat(QImage::Format_RGB32);
        QRegion covered = stair + kFrame;
        for (const QRect& place : buttonPlaces()) {
            covered += place;
        }
        int compared = 0, different = 0;
        for (int y = 0; y < 366; ++y) {
            for (int x = 0; x < 604; ++x) {
                if (!covered.contains(QPoint(x, y))) {
                    ++compared;
                    different += shot.pixel(x, y) != background.pixel(x, y);
                }
            }
        }
        QVERIFY(compared > 604 * 366 / 4);
        QCOMPARE(different, 0);
    }

    void clickSelectsAnElement()
    {
        const QImage before = grabScreen();
        const QRect fe = twips(240 + 480 * 7, 1920, 495, 495).translated(client);
        click(fe.center());
        QTest::qWait(300);
        const QImage after = grabScreen();
        // The name, number and mass change, and a second configuration slot appears.
        const QPoint frame = client + kFrame.topLeft();
        for (const QRect& label : {twips(2040, 240, 1095, 255), twips(2040, 480, 1095, 255),
                                   twips(2040, 720, 1095, 255), twips(2535, 1110, 255, 255)}) {
            QVERIFY(countDifferent(before, after, label.translated(frame)) > 0);
        }
    }

    void aboutWindowAndItsTwoClosePaths()
    {
        for (const char* path : {"Okay", "close box"}) {
            activateAndPress(main, "ctrl+o");
            const qulonglong about = findWindow("O Programu");
            QVERIFY2(about, path);
            QTest::qWait(300);
            const QRect place = screenGeometry(about);
            QCOMPARE(place.size(), QSize(316, 218));
            const QList<qulonglong> motif = numbers(windowProperty(about, "_MOTIF_WM_HINTS"));
            QVERIFY(!(motif[1] & (0x01 | 0x08 | 0x10)));

            // The picture sits on the window's green without an edge, exactly as drawn.
            const QImage screen = grabScreen();
            QImage picture(pictures + "/about.bmp");
            picture = picture.convertToFormat(QImage::Format_RGB32);
            const QPoint image = place.topLeft() + QPoint(16, 16);
            QCOMPARE(
                countDifferent(screen.copy(QRect(image, picture.size())), picture, picture.rect()),
                0);
            QCOMPARE(screen.pixel(image - QPoint(1, 1)), qRgb(0, 128, 0));

            if (QByteArray(path) == "Okay") {
                click(place.topLeft() + twips(2400, 2520, 2055, 495).center());
            } else {
                tool("wmctrl", {"-i", "-c", QString::number(about)});
            }
            QTRY_VERIFY2(!findWindow("O Programu", false), path);
            QVERIFY(stillRunning());
        }
    }

    void exitEndsTheProgramWithTheAboutWindowOpen()
    {
        activateAndPress(main, "ctrl+o");
        QVERIFY(findWindow("O Programu"));
        activateAndPress(main, "ctrl+i");
        QVERIFY(exitsWith(0));
    }

    void programEndsWhenItsLastWindowCloses()
    {
        activateAndPress(main, "ctrl+o");
        const qulonglong about = findWindow("O Programu");
        QVERIFY(about);
        tool("wmctrl", {"-i", "-c", QString::number(main)});
        QTRY_VERIFY(!findWindow("Periodni sustav elemenata", false));
        QVERIFY(stillRunning());
        QVERIFY(findWindow("O Programu", false));
        tool("wmctrl", {"-i", "-c", QString::number(about)});
        QVERIFY(exitsWith(0));
    }

    void closingTheMainWindowAloneEndsTheProgram()
    {
        tool("wmctrl", {"-i", "-c", QString::number(main)});
        QVERIFY(exitsWith(0));
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        qFatal("usage: real_window_test <installed binary> <pictures folder> [QtTest options]");
    }
    binary = arguments[1];
    pictures = arguments[2];
    QStringList rest = arguments.mid(3);
    rest.prepend(arguments[0]);
    RealWindowTest test;
    return QTest::qExec(&test, rest);
}

#include "real_window_test.moc"
