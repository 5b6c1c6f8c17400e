// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "picture.h"
#include "window_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

const QStringList& preferredFontFamilies()
{
    // The design font, then the families drawn to Arial's or Helvetica's widths, which are close
    // enough to it that every caption fits where it was sized for.
    static const QStringList families = {
        QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arimo"),         QStringLiteral("Arial"),
        QStringLiteral("Nimbus Sans"),   QStringLiteral("Nimbus Sans L"),
        QStringLiteral("Helvetica"),     QStringLiteral("TeX Gyre Heros"),
        QStringLiteral("FreeSans")};
    return families;
}

QString preferredFamily()
{
    // A family that two foundries provide is listed once for each, as "Nimbus Sans [URW ]".
    QStringList available;
    for (const QString& listed : QFontDatabase::families()) {
        available << listed.section(QLatin1String(" ["), 0, 0);
    }
    for (const QString& family : preferredFontFamilies()) {
        if (available.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return {};
}

QFont programFont(double pointSize)
{
    static const QString family = preferredFamily();
    // Built from nothing rather than from the application font, so that nothing of a font the
    // desktop sets (italic, stretch, spacing) comes in with it.
    QFont font(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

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
    installProgramStyle();
    QApplication::setFont(programFont());
    QApplication::setWindowIcon(windowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("periodni-sustav"));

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
