#pragma once

#include <QByteArray>
#include <QString>

// The outcome of writing a file; on failure, the system's description of it.
struct FileWrite {
    bool ok = true;
    QString error;
};

// Writes the whole file or nothing: a write that fails leaves any earlier file
// of that name exactly as it was and no partial file behind.
[[nodiscard]] FileWrite writeFileAtomically(const QString& path, const QByteArray& bytes);
