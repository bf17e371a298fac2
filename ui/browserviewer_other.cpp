#include "ui/browserviewer.h"

#include <QDesktopServices>
#include <QUrl>

bool BrowserViewer::open(const QString& pagePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath));
}
