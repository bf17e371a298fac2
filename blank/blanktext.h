#pragma once

// The byte forms of blank files. Blanks are Windows-1251 text; a blank that
// holds characters outside that code page is kept as UTF-8 with a byte-order
// mark instead, so nothing typed is lost.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// UTF-8 or UTF-16 (either byte order) when the bytes start with that byte-order
// mark, which is dropped; UTF-8 when they are valid UTF-8 with non-ASCII
// characters; Windows-1251 otherwise.
QString decodeBlank(QByteArrayView bytes);

// Windows-1251 when that loads back as the same text, UTF-8 with the mark otherwise.
QByteArray encodeBlank(const QString& text);
