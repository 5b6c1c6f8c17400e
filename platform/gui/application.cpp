// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "picture.h"
#include "window_style.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

void prepareEnvironment()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
#endif
}

void initialiseApplication(QApplication& application)
{
    // The menu bar stays in the window, whose fixed size counts it: no global menu is looked for
    // on the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    installProgramStyle();
    QApplication::setWindowIcon(windowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(PERIODNI_DESKTOP_FILE_NAME));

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
