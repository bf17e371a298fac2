#include "ui/drivelist.h"

#include "blank/module1.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QList<Drive> recognisedVolumes()
{
    QList<Drive> volumes;
    for (const QFileInfo& letter : QDir::drives()) {
        const QStorageInfo volume(letter.absolutePath());
        volumes.append({withTrailingSeparator(letter.absolutePath()),
                        volume.isReady() ? volume.name() : QString()});
    }
    return volumes;
}

// A drive as its letter in lower case with the colon ("c:"), as Windows shows it.
QString rootCaption(const QString& root)
{
    if (root.size() == 3 && root[1] == u':')
        return root.left(2).toLower();
    return QDir::toNativeSeparators(root);
}
