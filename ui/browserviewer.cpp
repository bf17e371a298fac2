#include "ui/browserviewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

bool BrowserViewer::open(const QString& pagePath)
{
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("explorer.exe"),
                                   {QDir::toNativeSeparators(pagePath)});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath));
#endif
}
