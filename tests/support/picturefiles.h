#pragma once

// Real pictures of each format the page takes in, a few pixels each and each
// of its own size, so that a browser's natural size tells which one it shows.

#include <QByteArray>
#include <QSize>
#include <QString>

struct PictureFile {
    QString name;      // a file name with the format's usual extension
    QString mediaType; // as the page's data: URI names it
    QSize size;
    QByteArray bytes;
};

// PNG 3 × 2, JPEG 4 × 3, GIF 5 × 4, WebP 6 × 5 and SVG 7 × 6.
const QList<PictureFile>& pictureFiles();
const PictureFile& pictureFile(const QString& mediaType);

// An SVG drawing of the given size, far wider than a phone if asked.
QByteArray svgPicture(int width, int height);
