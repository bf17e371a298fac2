#pragma once

// The drive list of the selection window: the volumes a user recognises, by
// mount path and label (drive letters on Windows). Choosing another one raises
// changed(); a window that cannot use the choice sends the list back.

#include <QComboBox>
#include <QList>
#include <QString>

// A drive of the drive list: where it starts and what it is called.
struct Drive {
    QString root; // with "/" separators, ending in "/"
    QString label;
};

// The volume that holds the place. Each call reads the whole mount table.
Drive volumeHolding(const QString& place);

// This system's part, in drivelist_windows.cpp or drivelist_other.cpp: the
// volumes a user recognises, and a drive's root as the list shows it.
QList<Drive> recognisedVolumes();
QString rootCaption(const QString& root);

// The selection window's drive list, Drive1.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The volumes of this machine, always including the one that holds folder.
    static QList<Drive> systemDrives(const QString& folder);

    // Shows drives, with the one holding folder chosen; raises no change.
    void setDrives(const QList<Drive>& drives, const QString& folder);

    // Root of the drive shown.
    QString drive() const;
    // Shows again the drive shown before the last change; raises no change.
    void returnToPrevious();

Q_SIGNALS:
    void changed();

private:
    void choose(int index);

    QList<Drive> drives_;
    int shown_ = -1;
    int previous_ = -1;
};
