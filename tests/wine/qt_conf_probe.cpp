// SPDX-License-Identifier: GPL-3.0-or-later
// Started from the bin folder of a package, beside its qt.conf: prints where Qt looks for its
// plugins and translations there, and ends with 0 only if Qt's Croatian texts load from that
// folder as the program loads them (platform/gui/application.cpp).
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator translator;
    const bool loaded = translator.load(QStringLiteral("qtbase_hr"), translations);
    std::printf("plugins=%s\ntranslations=%s\nqtbase_hr=%s\n",
                qPrintable(QLibraryInfo::path(QLibraryInfo::PluginsPath)), qPrintable(translations),
                loaded ? "loaded" : "not found");
    return loaded ? 0 : 1;
}
