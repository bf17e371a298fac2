#include "ui/folderlist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyledItemDelegate>

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int IndentStep = 8;

// Shifts each entry right by its level.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex& index)
    {
        return index.data(LevelRole).toInt() * IndentStep;
    }
};

QString cleanAbsolute(const QString& folder)
{
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).absolutePath());
}

} // namespace

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    // Each entry as wide as its own name and indent (see FileList).
    connect(this, &QListWidget::itemActivated, this, &FolderList::enter);
}

bool FolderList::setPath(const QString& folder)
{
    const QString target = cleanAbsolute(folder);
    if (!QFileInfo(target).isDir())
        return false;
    const bool isOther = target != path_;
    path_ = target;
    refresh();
    if (isOther)
        Q_EMIT changed();
    return true;
}

void FolderList::refresh()
{
    clear();
    // Our own pictures: the style would search the desktop's icon theme at every start.
    const QIcon open(QStringLiteral(":/icons/folder-open.png"));
    const QIcon closed(QStringLiteral(":/icons/folder-closed.png"));

    QStringList chain; // from the root down to the current folder
    for (QDir dir(path_);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    int level = 0;
    for (const QString& folder : std::as_const(chain)) {
        const QString name =
            QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(open, name, this);
        item->setData(PathRole, folder);
        item->setData(LevelRole, level++);
    }
    QListWidgetItem* current = item(count() - 1);

    // A folder that cannot be listed gives no entries, and so shows nothing below it.
    const QDir here(path_);
    const QStringList subfolders =
        here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(PathRole, here.absoluteFilePath(name));
        item->setData(LevelRole, level);
    }
    setCurrentItem(current);
    scrollToItem(current);
}

void FolderList::enter(QListWidgetItem* item)
{
    // A folder removed since it was listed is not entered; the list shows the present state.
    const QString folder = item->data(PathRole).toString();
    const bool current = folder == path_;
    if (!setPath(folder))
        refresh();
    else if (current)
        Q_EMIT reentered();
}
