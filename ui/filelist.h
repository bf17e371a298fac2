#pragma once

// The file list of the selection window: the files of one folder that match a
// name pattern and no excluded one, compared without regard to case as on
// Windows, sorted by name, hidden files left out. A click on a name, or moving
// to one with the keys, raises fileClicked().

#include <QListWidget>
#include <QString>
#include <QStringList>

// The selection window's file list, File1.
class FileList : public QListWidget {
    Q_OBJECT
public:
    // The pattern that lists every file.
    static inline const QString AllFiles = QStringLiteral("*");

    explicit FileList(QWidget* parent = nullptr);

    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    // Patterns are separated by ";", as in "*.txt;*.text".
    void setPattern(const QString& pattern);
    // Names that match one of these patterns are left out, whatever the pattern.
    void setExcluded(const QString& patterns);

    // The name of the file selected, empty when none is.
    QString fileName() const;
    void selectFileName(const QString& name);

    // Lists the folder as it is now; the entry that was current and selected
    // stays so when its file is still there. Raises no click.
    void refresh();

Q_SIGNALS:
    void fileClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString folder_;
    QString pattern_ = AllFiles;
    QStringList excluded_;
};
