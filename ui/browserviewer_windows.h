#pragma once

// The command the browser viewer starts on Windows.

#include <QString>
#include <QStringList>

// A program and its arguments, started without a shell.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// Explorer by its full path in the Windows folder: a bare "explorer.exe"
// would first be looked for beside the program and in the current folder,
// where anyone who can leave a file in the teacher's folder could plant one.
ViewerCommand explorerCommand(const QString& pagePath);
