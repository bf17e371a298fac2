#pragma once

// The folder list of the selection window, of the classic kind: the current
// folder's ancestors from the root down, the current folder highlighted, then
// its subfolders, each level indented. Activating an entry (double-click or
// Enter) makes it current and raises changed(); activating the current folder
// lists it afresh and raises reentered().

#include <QListWidget>
#include <QString>

// The selection window's folder list, Dir1.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // Absolute, with "/" separators and no trailing separator except at a root.
    QString path() const { return path_; }

    // Makes folder current; raises changed() when that is another folder.
    // False, changing nothing, when folder does not exist.
    bool setPath(const QString& folder);

Q_SIGNALS:
    void changed();
    void reentered();

private:
    void refresh();
    void enter(QListWidgetItem* item);

    QString path_;
};
