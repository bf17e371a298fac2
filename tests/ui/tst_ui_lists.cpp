// The file, folder and drive lists on their own, over small folder trees.

#include "support/fixtures.h"
#include "support/hiddennames.h"
#include "ui/drivelist.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QStringList entries(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

QString canonical(const QTemporaryDir& dir)
{
    return QDir(dir.path()).canonicalPath();
}

bool activate(FolderList& list, const QString& name, bool byEnter)
{
    const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    list.scrollToItem(found.first());
    if (byEnter) {
        list.setCurrentItem(found.first());
        QTest::keyClick(&list, Qt::Key_Return);
    } else {
        // QTest::mouseDClick sends the second press only; a real double-click starts with a click.
        const QPoint centre = list.visualItemRect(found.first()).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
    return true;
}

} // namespace

class ListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filePattern_data();
    void filePattern();
    void fileKeysActLikeClicks();
    void fileRefreshKeepsTheChoice_data();
    void fileRefreshKeepsTheChoice();
    void fileRefreshKeepsTheScrollPosition_data();
    void fileRefreshKeepsTheScrollPosition();
    void anotherFolderStartsWithNothingChosen();
    void foldersFromTheRootDown();
    void folderActivation_data();
    void folderActivation();
    void vanishedFolderIsNotEntered();
    void systemDrivesHoldTheCurrentVolume();
    void driveShownHoldsTheFolder_data();
    void driveShownHoldsTheFolder();
    void driveCaptions_data();
    void driveCaptions();
};

void ListsTest::filePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<QStringList>("listed");

    // ".hidden.txt" is listed, first, where the system shows dot names.
    const QStringList dotted = dotNamesHidden() ? QStringList{} : QStringList{u".hidden.txt"_s};
    QTest::newRow("all files") << FileList::AllFiles << QString()
                               << dotted + QStringList{u"A.TXT"_s, u"b.gift.txt"_s, u"b.txt"_s,
                                                       u"c.bmp"_s, u"D.Gift.TXT"_s, u"README"_s};
    QTest::newRow("blanks") << u"*.txt"_s << QString()
                            << dotted + QStringList{u"A.TXT"_s, u"b.gift.txt"_s, u"b.txt"_s,
                                                    u"D.Gift.TXT"_s};
    QTest::newRow("pattern in upper case")
        << u"*.TXT"_s << QString()
        << dotted + QStringList{u"A.TXT"_s, u"b.gift.txt"_s, u"b.txt"_s, u"D.Gift.TXT"_s};
    QTest::newRow("two patterns") << u"*.txt;*.bmp"_s << QString()
                                  << dotted + QStringList{u"A.TXT"_s, u"b.gift.txt"_s, u"b.txt"_s,
                                                          u"c.bmp"_s, u"D.Gift.TXT"_s};
    // Excluded names are compared without regard to case, as the pattern is.
    QTest::newRow("blanks without questions")
        << u"*.txt"_s << u"*.gift.txt"_s << dotted + QStringList{u"A.TXT"_s, u"b.txt"_s};
    QTest::newRow("all files without questions")
        << FileList::AllFiles << u"*.gift.txt"_s
        << dotted + QStringList{u"A.TXT"_s, u"b.txt"_s, u"c.bmp"_s, u"README"_s};
    QTest::newRow("two exclusions")
        << u"*.txt;*.bmp"_s << u"*.gift.txt;c.*"_s << dotted + QStringList{u"A.TXT"_s, u"b.txt"_s};
}

void ListsTest::filePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, excluded);
    QFETCH(QStringList, listed);

    QTemporaryDir dir;
    for (const char* name :
         {"b.txt", "A.TXT", "c.bmp", "README", ".hidden.txt", "b.gift.txt", "D.Gift.TXT"})
        writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
    QVERIFY(QDir(dir.path()).mkdir(u"folder.txt"_s));

    FileList list;
    list.setFolder(dir.path());
    list.setPattern(pattern);
    list.setExcluded(excluded);

    QCOMPARE(entries(list), listed);
}

void ListsTest::fileKeysActLikeClicks()
{
    QTemporaryDir dir;
    for (const char* name : {"a.txt", "b.txt"})
        writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
    FileList list;
    list.setFolder(dir.path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &FileList::fileClicked);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(0)).center());
    QCOMPARE(list.fileName(), u"a.txt"_s);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.fileName(), u"b.txt"_s);
    // At the end of the list the key moves nothing and clicks nothing.
    QTest::keyClick(&list, Qt::Key_Down);

    QCOMPARE(clicks.size(), 2);
}

void ListsTest::fileRefreshKeepsTheChoice_data()
{
    QTest::addColumn<bool>("deselected"); // by Ctrl+click, after the click
    QTest::addColumn<bool>("removed");    // the file clicked, before the refresh
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("selected");

    QTest::newRow("selected file") << false << false << u"b.txt"_s << u"b.txt"_s;
    QTest::newRow("deselected file") << true << false << u"b.txt"_s << QString();
    QTest::newRow("file removed") << false << true << QString() << QString();
}

void ListsTest::fileRefreshKeepsTheChoice()
{
    QFETCH(bool, deselected);
    QFETCH(bool, removed);
    QFETCH(QString, current);
    QFETCH(QString, selected);

    QTemporaryDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
    FileList list;
    list.setFolder(dir.path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QPoint b = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, b);
    if (deselected)
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, b);
    writeBytes(dir.filePath(u"a0.txt"_s), "x");
    if (removed)
        QVERIFY(QFile::remove(dir.filePath(u"b.txt"_s)));
    QSignalSpy clicks(&list, &FileList::fileClicked);

    list.refresh();

    QVERIFY(entries(list).contains(u"a0.txt"_s));
    QCOMPARE(entries(list).contains(u"b.txt"_s), !removed);
    QCOMPARE(list.currentItem() ? list.currentItem()->text() : QString(), current);
    QCOMPARE(list.fileName(), selected);
    QCOMPARE(list.selectedItems().size(), selected.isEmpty() ? 0 : 1);
    QCOMPARE(clicks.size(), 0);
}

void ListsTest::fileRefreshKeepsTheScrollPosition_data()
{
    QTest::addColumn<bool>("chosen");         // the file second in view, clicked
    QTest::addColumn<int>("scrolledOnAfter"); // entries, after the click

    QTest::newRow("nothing chosen") << false << 0;
    QTest::newRow("the file chosen in view") << true << 0;
    QTest::newRow("the file chosen scrolled out of view") << true << 15;
}

// Coming back from the editing window the list is read afresh; a long one stays
// where the teacher had scrolled it.
void ListsTest::fileRefreshKeepsTheScrollPosition()
{
    QFETCH(bool, chosen);
    QFETCH(int, scrolledOnAfter);
    QTemporaryDir dir;
    for (int i = 0; i < 60; ++i)
        writeBytes(dir.filePath(u"Тест %1.txt"_s.arg(i, 2, 10, QChar(u'0'))), "x");
    FileList list;
    list.resize(169, 123);
    list.setFolder(dir.path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QScrollBar* scrollBar = list.verticalScrollBar();
    QVERIFY(scrollBar->maximum() > 30);
    scrollBar->setValue(scrollBar->maximum() / 2);
    if (chosen) {
        const QListWidgetItem* top = list.itemAt(QPoint(4, 4));
        QVERIFY(top);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(list.row(top) + 1)).center());
        QVERIFY(!list.fileName().isEmpty());
    }
    scrollBar->setValue(scrollBar->value() + scrolledOnAfter);
    const int scrolled = scrollBar->value();
    const QString name = list.fileName();

    list.refresh();

    QCOMPARE(scrollBar->value(), scrolled);
    QCOMPARE(list.fileName(), name);
}

// Entering another folder lists it with nothing chosen, even where it holds a
// file named as the one chosen before: that file was never loaded.
void ListsTest::anotherFolderStartsWithNothingChosen()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir* dir : {&first, &second}) {
        for (const char* name : {"a.txt", "b.txt"})
            writeBytes(dir->filePath(QString::fromLatin1(name)), "x");
    }
    FileList list;
    list.setFolder(first.path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(1)).center());
    QCOMPARE(list.fileName(), u"b.txt"_s);
    QSignalSpy clicks(&list, &FileList::fileClicked);

    list.setFolder(second.path());

    QCOMPARE(entries(list), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    QCOMPARE(list.fileName(), QString());
    QCOMPARE(list.currentItem(), nullptr);
    QCOMPARE(list.selectedItems().size(), 0);
    QCOMPARE(clicks.size(), 0);
}

void ListsTest::foldersFromTheRootDown()
{
    QTemporaryDir dir;
    QDir top(dir.path());
    for (const QString& name : {u"x/Beta"_s, u"x/alpha"_s, u"x/.hidden"_s, u"x/alpha/deeper"_s})
        QVERIFY(top.mkpath(name));
    writeBytes(dir.filePath(u"x/file"_s), "x");
    const QString x = canonical(dir) + u"/x"_s;

    FolderList list;
    QVERIFY(list.setPath(x));

    const QString root = x.left(x.indexOf(u'/') + 1); // "/" or a drive's "C:/"
    QStringList expected{QDir::toNativeSeparators(root)};
    expected << x.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    if (!dotNamesHidden())
        expected << u".hidden"_s;
    expected << u"alpha"_s << u"Beta"_s;
    QCOMPARE(entries(list), expected);
    QCOMPARE(list.currentItem()->text(), u"x"_s);
    QVERIFY(list.currentItem()->isSelected());
    QCOMPARE(list.path(), x);
}

void ListsTest::folderActivation_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("becomes"); // relative to the temporary folder
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("reentries");

    QTest::newRow("subfolder by double-click") << u"alpha"_s << false << u"x/alpha"_s << 1 << 0;
    QTest::newRow("subfolder by Enter") << u"alpha"_s << true << u"x/alpha"_s << 1 << 0;
    QTest::newRow("ancestor") << QString() << false << QString() << 1 << 0;
    // No change, but the list is read afresh: a folder made meanwhile shows.
    QTest::newRow("the current folder") << u"x"_s << false << u"x"_s << 0 << 1;
    QTest::newRow("the current folder by Enter") << u"x"_s << true << u"x"_s << 0 << 1;
}

void ListsTest::folderActivation()
{
    QFETCH(QString, entry);
    QFETCH(bool, byEnter);
    QFETCH(QString, becomes);
    QFETCH(int, changes);
    QFETCH(int, reentries);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"x/alpha"_s));
    const QString base = canonical(dir);
    FolderList list;
    QVERIFY(list.setPath(base + u"/x"_s));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &FolderList::changed);
    QSignalSpy reentered(&list, &FolderList::reentered);
    QVERIFY(QDir(base).mkpath(u"x/beta"_s));

    // An empty entry stands for the temporary folder itself, an ancestor of x.
    QVERIFY(activate(list, entry.isEmpty() ? QDir(base).dirName() : entry, byEnter));

    QCOMPARE(list.path(), becomes.isEmpty() ? base : base + u'/' + becomes);
    QCOMPARE(changed.size(), changes);
    QCOMPARE(reentered.size(), reentries);
    if (list.path() == base + u"/x"_s)
        QVERIFY(entries(list).contains(u"beta"_s));
}

void ListsTest::vanishedFolderIsNotEntered()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"x/alpha"_s));
    const QString x = canonical(dir) + u"/x"_s;
    FolderList list;
    QVERIFY(list.setPath(x));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &FolderList::changed);
    QVERIFY(QDir(x).rmdir(u"alpha"_s));

    QVERIFY(activate(list, u"alpha"_s, false));

    QCOMPARE(list.path(), x);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!entries(list).contains(u"alpha"_s));
    QVERIFY(!list.setPath(x + u"/alpha"_s));
}

void ListsTest::systemDrivesHoldTheCurrentVolume()
{
    QTemporaryDir dir;
    const QString folder = canonical(dir);

    const QList<Drive> drives = DriveList::systemDrives(folder);

    QStringList roots;
    for (const Drive& d : drives) {
        QVERIFY2(d.root.endsWith(u'/'), qPrintable(d.root));
        QVERIFY2(!roots.contains(d.root), qPrintable(d.root));
        roots << d.root;
    }
#ifndef Q_OS_WIN
    QVERIFY(roots.contains(u"/"_s));
    for (const QString& root : std::as_const(roots)) {
        QVERIFY2(!root.startsWith(u"/proc/") && !root.startsWith(u"/sys/"), qPrintable(root));
    }
#endif
    DriveList list;
    list.setDrives(drives, folder);
    QVERIFY(list.currentIndex() >= 0);
    QVERIFY(folder.startsWith(list.drive()));
}

void ListsTest::driveShownHoldsTheFolder_data()
{
    QTest::addColumn<bool>("stickFirst");
    QTest::newRow("system drive listed first") << false;
    QTest::newRow("stick listed first") << true;
}

// A folder on a stick mounted inside the system drive lies under both roots;
// the stick's, the longer one, is the drive it is on.
void ListsTest::driveShownHoldsTheFolder()
{
    QFETCH(bool, stickFirst);
    QTemporaryDir dir;
    const QString base = canonical(dir);
    const QString root = base.left(base.indexOf(u'/') + 1); // "/" or a drive's "C:/"
    const QString stick = base + u"/media/uchitel/STICK/"_s;
    QList<Drive> drives{{root, {}}, {stick, u"Флешка"_s}};
    if (stickFirst)
        std::reverse(drives.begin(), drives.end());

    DriveList list;
    list.setDrives(drives, stick + u"Физика/9 класс"_s);

    QCOMPARE(list.drive(), stick);
    QCOMPARE(list.currentText(), list.itemText(stickFirst ? 0 : 1));
}

void ListsTest::driveCaptions_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
#ifdef Q_OS_WIN
    QTest::newRow("drive with a label") << u"C:/"_s << u"Windows"_s << u"c: [Windows]"_s;
    QTest::newRow("drive without a label") << u"D:/"_s << QString() << u"d:"_s;
    QTest::newRow("network share")
        << u"//server/share/"_s << u"Класс"_s << u"\\\\server\\share\\ [Класс]"_s;
#else
    QTest::newRow("root") << u"/"_s << QString() << u"/"_s;
    QTest::newRow("stick with a label")
        << u"/media/uchitel/STICK/"_s << u"Флешка"_s << u"/media/uchitel/STICK/ [Флешка]"_s;
#endif
}

void ListsTest::driveCaptions()
{
    QFETCH(QString, root);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    DriveList list;
    list.setDrives({{root, label}}, root);
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.itemText(0), caption);
    QCOMPARE(list.drive(), root);
}

QTEST_MAIN(ListsTest)
#include "tst_ui_lists.moc"
