#pragma once

// Where an <img> src leads, seen from the blank's folder. A browser resolves
// it against the page beside the blank, so it is read as a relative URL:
// backslashes separate folders, percent escapes stand for their bytes and a
// query or fragment names no file. Only a file under the folder itself is
// taken; a path that leaves it, by "..", from a root, a drive or a server, or
// through a link pointing out of it, is not.

#include <QString>

struct PictureLocation {
    enum class Kind {
        NotLocal, // a remote or data: address, or none at all: left as written
        Outside,
        Missing,
        File,
    };
    Kind kind = Kind::NotLocal;
    QString filePath; // canonical, for Kind::File
};

// folder ends with a separator, as Module1::WorkFolder does.
PictureLocation locatePicture(const QString& folder, const QString& url);
