#pragma once

#include <QFile>

// Opens the file for reading like QFile::open(), except that a FIFO that took
// the name of a blank or page does not block until some process writes to it:
// with no writer it reads as empty at once.
[[nodiscard]] bool openForReading(QFile& file);
