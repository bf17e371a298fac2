#pragma once

// Zip archives made whole in memory. Each entry is deflated with its sizes and
// checksum in its local header, so readers that walk the local headers (and
// never look for data descriptors) take it as well as the ones that start from
// the central directory.

#include <QByteArray>
#include <QList>
#include <QString>

struct ZipEntry {
    QByteArray name; // ASCII, folders separated by '/'
    QByteArray bytes;
};

// The archive's bytes, or on failure the library's description of it (never
// empty then).
struct ZipArchive {
    QByteArray bytes;
    QString error;
};

ZipArchive deflatedZip(const QList<ZipEntry>& entries);
