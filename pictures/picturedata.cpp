#include "pictures/picturedata.h"

#include "blank/readfile.h"
#include "pictures/imagetype.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

PictureData pictureData(const QString& filePath, qint64 maxBytes)
{
    using Failure = PictureData::Failure;
    if (QFileInfo(filePath).size() > maxBytes)
        return {Failure::TooLarge, {}, {}};
    QFile file(filePath);
    if (!openForReading(file))
        return {Failure::Unreadable, {}, file.errorString()};
    // The file may have grown since its size was read.
    const QByteArray content = file.read(maxBytes + 1);
    if (content.size() > maxBytes)
        return {Failure::TooLarge, {}, {}};
    const QString type = pictureMediaType(content);
    if (type.isEmpty())
        return {Failure::NotPicture, {}, {}};
    return {Failure::None,
            u"data:"_s + type + u";base64,"_s + QString::fromLatin1(content.toBase64()),
            {}};
}
