#include "ui/filelist.h"

#include <QDir>
#include <QKeyEvent>
#include <QScrollBar>

FileList::FileList(QWidget* parent)
    : QListWidget(parent)
{
    // No uniform item sizes: Qt would size every entry by the last one, and cut
    // off the longer names before it instead of scrolling to them.
    connect(this, &QListWidget::itemClicked, this, &FileList::fileClicked);
}

void FileList::setFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).absolutePath());
    fill();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    fill();
}

void FileList::setExcluded(const QString& patterns)
{
    excluded_ = patterns.split(u';', Qt::SkipEmptyParts);
    fill();
}

QString FileList::fileName() const
{
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FileList::selectFileName(const QString& name)
{
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        setCurrentItem(found.first());
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    const QListWidgetItem* before = currentItem();
    QListWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before)
        Q_EMIT fileClicked();
}

void FileList::refresh()
{
    const QListWidgetItem* current = currentItem();
    const QString name = current ? current->text() : QString();
    const bool selected = current && current->isSelected();
    const int scrolled = verticalScrollBar()->value();
    fill();
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (!name.isEmpty() && !found.isEmpty()) {
        setCurrentItem(found.first(),
                       selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
    }
    verticalScrollBar()->setValue(scrolled);
}

void FileList::fill()
{
    clear();
    if (folder_.isEmpty())
        return;
    // Without QDir::CaseSensitive the name filters ignore case on every system.
    QDir dir(folder_, {}, QDir::Name | QDir::IgnoreCase, QDir::Files);
    dir.setNameFilters(pattern_.split(u';', Qt::SkipEmptyParts));
    QStringList names = dir.entryList();
    // QDir::match ignores case, as the name filters do.
    if (!excluded_.isEmpty())
        names.removeIf([this](const QString& name) { return QDir::match(excluded_, name); });
    addItems(names);
}
