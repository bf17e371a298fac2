#pragma once

// The media type of a picture told from its bytes, never from its file's name:
// a name ending in .png proves nothing about what the file holds.

#include <QByteArray>
#include <QString>

// "image/png", "image/jpeg", "image/gif", "image/webp" or "image/svg+xml";
// empty for anything else.
QString pictureMediaType(const QByteArray& content);
