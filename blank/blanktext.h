#pragma once

// The byte forms of blank files. Blanks are Windows-1251 text; a blank that
// holds characters outside that code page is kept as UTF-8 with a byte-order
// mark instead, so nothing typed is lost.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

inline constexpr const char* BlankCodePage = "windows-1251";

// UTF-8 when the bytes start with its byte-order mark (which is dropped), or
// when they are valid UTF-8 with non-ASCII characters; Windows-1251 otherwise.
QString decodeBlank(QByteArrayView bytes);

// Windows-1251 when that loads back as the same text, UTF-8 with the mark otherwise.
QByteArray encodeBlank(const QString& text);

// True when every character of the text has a Windows-1251 byte.
bool fitsCodePage(const QString& text);
