#include "ui/drivelist.h"

#include "blank/module1.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace {

// A root listed twice keeps the label it was listed with first.
void addUnlisted(QList<Drive>& drives, const Drive& drive)
{
    const bool listed = std::any_of(drives.cbegin(), drives.cend(), [&drive](const Drive& d) {
        return d.root.compare(drive.root, Qt::CaseInsensitive) == 0;
    });
    if (!listed)
        drives.append(drive);
}

// The root as this system writes it, the label after it in brackets.
QString captionOf(const Drive& drive)
{
    const QString root = rootCaption(drive.root);
    return drive.label.isEmpty() ? root : root + QStringLiteral(" [") + drive.label + u']';
}

int indexOfDriveHolding(const QList<Drive>& drives, const QString& folder)
{
    // The longest root that is a prefix wins, so /media/stick beats /.
    const QString path =
        withTrailingSeparator(QDir::fromNativeSeparators(QDir(folder).absolutePath()));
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

Drive volumeHolding(const QString& place)
{
    const QStorageInfo volume(place);
    return {withTrailingSeparator(volume.rootPath()), volume.name()};
}

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DriveList::choose);
}

QList<Drive> DriveList::systemDrives(const QString& folder)
{
    QList<Drive> drives;
    for (const Drive& drive : recognisedVolumes())
        addUnlisted(drives, drive);
    addUnlisted(drives, volumeHolding(folder));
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
