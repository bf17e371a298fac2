#include "ui/browserviewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <array>

ViewerCommand explorerCommand(const QString& pagePath)
{
    std::array<wchar_t, MAX_PATH> folder{};
    const UINT length = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    const QString windows = QString::fromWCharArray(folder.data(), static_cast<int>(length));
    return {QDir::toNativeSeparators(windows + QStringLiteral("/explorer.exe")),
            {QDir::toNativeSeparators(pagePath)}};
}

bool BrowserViewer::open(const QString& pagePath)
{
    const ViewerCommand command = explorerCommand(pagePath);
    return QProcess::startDetached(command.program, command.arguments);
}

#else

bool BrowserViewer::open(const QString& pagePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath));
}

#endif
