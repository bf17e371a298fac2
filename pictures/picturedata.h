#pragma once

// A picture file as a data: URI of its own bytes, its media type told from
// its content, so that the page carries the picture with it.

#include <QString>

struct PictureData {
    enum class Failure { None, NotPicture, TooLarge, Unreadable };
    Failure failure = Failure::None;
    QString uri;
    QString error; // the system's description, for Failure::Unreadable
};

// Files larger than maxBytes are refused before they are read.
PictureData pictureData(const QString& filePath, qint64 maxBytes);
