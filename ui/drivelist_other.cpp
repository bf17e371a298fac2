#include "ui/drivelist.h"

#include "blank/module1.h"

#include <QDir>
#include <QStorageInfo>

namespace {

// Removable media and hand-made mounts; pseudo and system volumes stay out.
bool isUserMount(const QString& root)
{
    return root.startsWith(u"/media/") || root.startsWith(u"/run/media/") ||
           root.startsWith(u"/mnt/");
}

} // namespace

QList<Drive> recognisedVolumes()
{
    QList<Drive> volumes{{QStringLiteral("/"), QStorageInfo::root().name()},
                         volumeHolding(QDir::homePath())};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = withTrailingSeparator(volume.rootPath());
        if (volume.isValid() && isUserMount(root))
            volumes.append({root, volume.name()});
    }
    return volumes;
}

// A volume by its mount path.
QString rootCaption(const QString& root)
{
    return root;
}
