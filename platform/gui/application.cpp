// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "latin_keys.h"
#include "picture.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

void prepareEnvironment()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // A user's bus (systemd's, for one) is found by D-Bus without the variable: a socket of the
    // user's own named "bus" in the runtime folder, as D-Bus itself looks for it.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode) && bus.st_uid == ::getuid()) {
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
}

void initialiseApplication(QApplication& application)
{
    // The menu bar stays in the window, whose fixed size counts it: no global menu is looked for
    // on the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
#ifdef Q_OS_WIN
    // Windows 11 gets the Windows style Windows 10 has: the one whose opaque push buttons and
    // menu bar height the window is laid out for. (Qt's Windows 11 style draws the buttons
    // see-through over the background and the menu bar taller.)
    const QString chosen = QApplication::style()->name();
    if (chosen.compare(QLatin1String("windows11"), Qt::CaseInsensitive) == 0) {
        QApplication::setStyle(QStringLiteral("windowsvista"));
    }
#endif
    QApplication::setWindowIcon(windowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(PERIODNI_DESKTOP_FILE_NAME));
    installLatinLetterKeys(application);

    // The program speaks Croatian whatever the system's language, the toolkit's own texts too.
    // qtbase_hr as Linux distributions ship it; qt_hr as windeployqt gathers it.
    auto* translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_hr"), folder) ||
        translator->load(QStringLiteral("qt_hr"), folder)) {
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace platform
