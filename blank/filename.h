#pragma once

// Which titles can name a blank or page file. A usable name stays inside the
// working folder and is portable to Windows and USB sticks: pages travel to
// students' Windows computers.

#include <QString>

bool isUsableFileName(const QString& name);

// A usable name close to the given one, for the file name dialog to propose:
// unusable characters and trailing dots and spaces become "-", and a device
// name that Windows reserves gets a "-" after it. Empty only for an empty name.
QString proposedFileName(const QString& name);

// True when the name, with the given ending, fits the file system's limit for
// a name together with the temporary file that replaces it whole: QSaveFile
// writes through "<name>.XXXXXX" wherever the file system cannot make a file
// without a name (always on Windows, on FAT sticks on Linux).
bool fitsNameLimit(QStringView name, QStringView ending);

// The longest start of the name, cut between letters, that fits the limit
// with the ending.
QString cutToNameLimit(const QString& name, QStringView ending);
