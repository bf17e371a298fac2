#pragma once

// Opens a written page in the user's browser: the desktop's handler for the
// file on Linux and macOS, Explorer on Windows. The path travels as one
// argument, never through a shell.

#include "page/viewerstart.h"

#include <QStringList>

class BrowserViewer final : public ViewerStart {
public:
    bool open(const QString& pagePath) override;
};

#ifdef Q_OS_WIN
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// Explorer by its full path in the Windows folder: a bare "explorer.exe"
// would first be looked for beside the program and in the current folder,
// where anyone who can leave a file in the teacher's folder could plant one.
ViewerCommand explorerCommand(const QString& pagePath);
#endif
