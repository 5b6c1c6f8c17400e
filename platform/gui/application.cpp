#include "application.h"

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

void initialiseApplication(QApplication& application)
{
    QApplication::setFont(programFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon-32.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("periodni-sustav"));

    // The program speaks Croatian whatever the system's language, the toolkit's own texts too.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_hr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace platform
