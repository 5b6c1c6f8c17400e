// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "picture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

const QStringList& preferredFontFamilies()
{
    static const QStringList families = {QStringLiteral("MS Sans Serif"),
                                         QStringLiteral("Liberation Sans"),
                                         QStringLiteral("Arial")};
    return families;
}

QFont programFont(double pointSize)
{
    QFont font;
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    const QStringList available = QFontDatabase::families();
    for (const QString& family : preferredFontFamilies()) {
        if (available.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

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
    QApplication::setFont(programFont());
    QApplication::setWindowIcon(programIcon());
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
