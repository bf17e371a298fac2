#include "ui/drivelist.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace {

QString withSlash(const QString& root)
{
    return root.endsWith(u'/') ? root : root + u'/';
}

#ifndef Q_OS_WIN
// Removable media and hand-made mounts; pseudo and system volumes stay out.
bool isUserMount(const QString& root)
{
    return root.startsWith(u"/media/") || root.startsWith(u"/run/media/") ||
           root.startsWith(u"/mnt/");
}
#endif

// Windows shows a drive as its letter in lower case with the colon ("c:"),
// Linux a volume by its mount path; the label follows in brackets.
QString captionOf(const Drive& drive)
{
#ifdef Q_OS_WIN
    const QString root = drive.root.size() == 3 && drive.root[1] == u':'
                             ? drive.root.left(2).toLower()
                             : QDir::toNativeSeparators(drive.root);
#else
    const QString root = drive.root;
#endif
    return drive.label.isEmpty() ? root : root + QStringLiteral(" [") + drive.label + u']';
}

int indexOfDriveHolding(const QList<Drive>& drives, const QString& folder)
{
    // The longest root that is a prefix wins, so /media/stick beats /.
    const QString path = withSlash(QDir::fromNativeSeparators(QDir(folder).absolutePath()));
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString& root = drives[i].root;
        if (path.startsWith(root, Qt::CaseInsensitive) &&
            (best < 0 || root.size() > drives[best].root.size()))
            best = i;
    }
    return best;
}

} // namespace

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DriveList::choose);
}

QList<Drive> DriveList::systemDrives(const QString& folder)
{
    QList<Drive> drives;
    const auto add = [&drives](const QString& root, const QString& label) {
        for (const Drive& d : std::as_const(drives)) {
            if (d.root.compare(root, Qt::CaseInsensitive) == 0)
                return;
        }
        drives.append({root, label});
    };
    // Each QStorageInfo reads the whole mount table, so one for each place.
    const auto addVolumeOf = [&add](const QString& place) {
        const QStorageInfo volume(place);
        add(withSlash(volume.rootPath()), volume.name());
    };
#ifdef Q_OS_WIN
    for (const QFileInfo& letter : QDir::drives()) {
        const QStorageInfo volume(letter.absolutePath());
        add(withSlash(letter.absolutePath()), volume.isReady() ? volume.name() : QString());
    }
#else
    add(QStringLiteral("/"), QStorageInfo::root().name());
    addVolumeOf(QDir::homePath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = withSlash(volume.rootPath());
        if (volume.isValid() && isUserMount(root))
            add(root, volume.name());
    }
#endif
    addVolumeOf(folder);
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
        return a.root.compare(b.root, Qt::CaseInsensitive) < 0;
    });
    return drives;
}

void DriveList::setDrives(const QList<Drive>& drives, const QString& folder)
{
    drives_ = drives;
    clear();
    for (const Drive& d : drives_)
        addItem(captionOf(d));
    shown_ = previous_ = indexOfDriveHolding(drives_, folder);
    setCurrentIndex(shown_);
}

QString DriveList::drive() const
{
    return shown_ >= 0 ? drives_[shown_].root : QString();
}

void DriveList::returnToPrevious()
{
    shown_ = previous_;
    setCurrentIndex(shown_);
}

void DriveList::choose(int index)
{
    if (index == shown_)
        return;
    previous_ = shown_;
    shown_ = index;
    Q_EMIT changed();
}
