#include "ui/browserviewer.h"

#include "ui/browserviewer_windows.h"

#include <QDir>
#include <QProcess>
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
