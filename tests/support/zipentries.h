#pragma once

// A zip archive's entries read back with libzip, for tests that look inside
// the packages the program writes (tests/core/check_scorm_packages.py reads
// them with a second reader).

#include <QByteArray>
#include <QMap>
#include <QString>

// Each entry's bytes by name, in the archive's order of names; empty when the
// file is no zip or an entry cannot be read whole.
QMap<QString, QByteArray> zipEntries(const QString& path);
