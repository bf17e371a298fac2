#include "ui/russiantranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installRussianTranslation(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
#ifdef Q_OS_WIN
    // The Windows program carries the file beside itself.
    const QString folder = QCoreApplication::applicationDirPath();
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
