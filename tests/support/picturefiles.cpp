#include "support/picturefiles.h"

#include <QList>

using namespace Qt::StringLiterals;

QByteArray svgPicture(int width, int height)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) +
           "\"><rect width=\"100%\" height=\"100%\" fill=\"#8030c0\"/></svg>\n";
}

const QList<PictureFile>& pictureFiles()
{
    static const QList<PictureFile> Files{
        {u"pic.png"_s,
         u"image/png"_s,
         {3, 2},
         QByteArray::fromBase64(
             "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACAQMAAACnuvRZAAAAA1BMVEXQICCEGQyAAAAADE"
             "lEQVQI12NgYGAAAAAEAAEnNCcKAAAAAElFTkSuQmCC")},
        {u"pic.jpg"_s,
         u"image/jpeg"_s,
         {4, 3},
         QByteArray::fromBase64(
             "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQ"
             "DQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQU"
             "FBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAADAAQDAREAAhEBAxEB/8QAFAABAAAAAAAA"
             "AAAAAAAAAAAACP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAHCP/EABQRAQAA"
             "AAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/ADOs0aP/2Q==")},
        {u"pic.gif"_s,
         u"image/gif"_s,
         {5, 4},
         QByteArray::fromBase64("R0lGODlhBQAEAPAAACCgQAAAACH5BAAAAAAALAAAAAAFAAQAAAIEhI+ZBQA7")},
        {u"pic.webp"_s,
         u"image/webp"_s,
         {6, 5},
         QByteArray::fromBase64("UklGRhwAAABXRUJQVlA4TBAAAAAvBQABAAdQ0IJH/wMR0f8A")},
        {u"pic.svg"_s, u"image/svg+xml"_s, {7, 6}, svgPicture(7, 6)},
    };
    return Files;
}

const PictureFile& pictureFile(const QString& mediaType)
{
    for (const PictureFile& file : pictureFiles()) {
        if (file.mediaType == mediaType)
            return file;
    }
    Q_UNREACHABLE();
}
