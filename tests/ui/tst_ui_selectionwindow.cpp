// The selection window driven as a user drives it: the lists, the file
// clicks, the two ways into the editing window, and the ways out.

#include "blank/blankfile.h"
#include "support/fixtures.h"
#include "support/heldfile.h"
#include "support/hiddennames.h"
#include "ui/drivelist.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "windowtestbed.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString DefaultTitle = u"Проверка знаний по теме"_s;

QString warning(const QString& count)
{
    return u"Внимание!!!  Количество строк в фале: "_s + count +
           u"\r\nФайл для теста - текстовый файл (расширение: txt)"_s +
           u"\r\nДолжен состоять из блоков по 4 строки"_s +
           u"\r\nВопрос и три ответа, первый верный"_s + u"\r\nСмотри руководство к программе."_s;
}

const QString Reminder =
    u"Обратите внимание на название теста, пока что вы его никак не назвали."_s;

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << u"Строка "_s + QString::number(n);
    return lines;
}

// The lines as a text box shows them.
QString boxText(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList messagesShown(const ScriptedPrompts& prompts, qsizetype from = 0)
{
    QStringList texts;
    for (qsizetype i = from; i < prompts.shown().size(); ++i)
        texts << prompts.shown()[i].text;
    return texts;
}

// Files that the click roads read.
void writeClickFixtures(const WindowTestbed& bed)
{
    bed.writeBlank(u"Физика.txt"_s, blankLines(10));
    bed.writeBlank(u"Три.txt"_s, blankLines(3));
    bed.writeBlank(u"Большой.txt"_s, numberedLines(51));
    writeBytes(bed.path(u"рисунок.bmp"_s), QByteArray("BM\x3e\x00\x00\x00", 6));
}

} // namespace

class SelectionWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInTheCurrentFolder();
    void fileClickThenCheckAndEnter_data();
    void fileClickThenCheckAndEnter();
    void createNew_data();
    void createNew();
    void folderChangeMakesTheWorkingFolder_data();
    void folderChangeMakesTheWorkingFolder();
    void fileListShowsTheFolderAsItIsNow_data();
    void fileListShowsTheFolderAsItIsNow();
    void secondClickWhileReadingIsIgnored();
    void failedLoadKeepsTheEarlierBlank_data();
    void failedLoadKeepsTheEarlierBlank();
    void driveChoice_data();
    void driveChoice();
    void choosingTheDriveShownKeepsTheFolder();
    void deselectingTheFileLoadsNothing();
    void generateOnlyHidesTheEditingWindow_data();
    void generateOnlyHidesTheEditingWindow();
    void quitFromEitherWindow_data();
    void quitFromEitherWindow();
    void closingTheSelectionWindowEndsTheProgram();
};

void SelectionWindowTest::startsInTheCurrentFolder()
{
    WindowTestbed bed;
    bed.writeBlank(u"Физика.txt"_s, blankLines(1));
    writeBytes(bed.path(u"рисунок.bmp"_s), "BM");
    writeBytes(bed.path(u"README"_s), "x");
    writeBytes(bed.path(u".скрытый.txt"_s), "x");
    bed.makeFolder(u"класс"_s);
    bed.makeFolder(u".cache"_s);
    QVERIFY(bed.start());
    Form1& window = bed.selection();

    QCOMPARE(bed.state.WorkFolder, bed.folder() + u'/');
    QCOMPARE(bed.state.QuestionCount, qint16(10));
    QCOMPARE(bed.state.LineCount, qint16(0));
    QVERIFY(bed.state.TestTitle.isEmpty());
    QVERIFY(bed.state.BlankText.isEmpty());
    QVERIFY(bed.state.BlankPath.isEmpty());

    QCOMPARE(window.windowTitle(), u"  Выбор"_s);
    QCOMPARE(control<QLineEdit>(&window, u"Text2"_s)->text(), DefaultTitle);
    QVERIFY(control<QPlainTextEdit>(&window, u"Text1"_s)->toPlainText().isEmpty());

    // All files at start, not only blanks; no folders; dot names as the system shows them.
    const bool dotsShown = !dotNamesHidden();
    QStringList files{u"README"_s, u"рисунок.bmp"_s, u"Физика.txt"_s};
    if (dotsShown)
        files.prepend(u".скрытый.txt"_s);
    QCOMPARE(entries(control<FileList>(&window, u"File1"_s)), files);
    auto* folders = control<FolderList>(&window, u"Dir1"_s);
    QCOMPARE(folders->path(), bed.folder());
    QVERIFY(entries(folders).contains(u"класс"_s));
    QCOMPARE(entries(folders).contains(u".cache"_s), dotsShown);
    QVERIFY(bed.folder().startsWith(control<DriveList>(&window, u"Drive1"_s)->drive()));

    QVERIFY(bed.prompts.script.shown().isEmpty());
    QCOMPARE(bed.editing(), nullptr);
}

void SelectionWindowTest::fileClickThenCheckAndEnter_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("blankText");
    QTest::addColumn<QString>("blankPath");
    QTest::addColumn<QStringList>("messages");

    const QStringList forty = blankLines(10);
    const QStringList twelve = blankLines(3);
    QTest::newRow("nothing clicked") << QStringList{} << DefaultTitle << QString() << QString()
                                     << QString() << QStringList{warning(u" 0"_s)};
    QTest::newRow("40 lines") << QStringList{u"Физика.txt"_s} << u"Физика"_s << boxText(forty)
                              << crlfText(forty) << u"Физика.txt"_s << QStringList{};
    QTest::newRow("12 lines") << QStringList{u"Три.txt"_s} << u"Три"_s << boxText(twelve)
                              << crlfText(twelve) << u"Три.txt"_s << QStringList{warning(u" 12"_s)};
    // The title box holds the notice and goes on as the title; the last accepted text stays.
    QTest::newRow("51 lines after 40")
        << QStringList{u"Физика.txt"_s, u"Большой.txt"_s} << TooBigTitle << QString()
        << crlfText(forty) << u"Большой.txt"_s << QStringList{};
    QTest::newRow("picture after 12")
        << QStringList{u"Три.txt"_s, u"рисунок.bmp"_s} << u"Три"_s << boxText(twelve)
        << crlfText(twelve) << u"рисунок.bmp"_s << QStringList{warning(u" 0"_s)};
}

void SelectionWindowTest::fileClickThenCheckAndEnter()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, title);
    QFETCH(QString, preview);
    QFETCH(QString, blankText);
    QFETCH(QString, blankPath);
    QFETCH(QStringList, messages);

    WindowTestbed bed;
    writeClickFixtures(bed);
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    for (const QString& name : clicks)
        QVERIFY(bed.clickFile(name));

    QCOMPARE(control<QLineEdit>(&window, u"Text2"_s)->text(), title);
    QCOMPARE(control<QPlainTextEdit>(&window, u"Text1"_s)->toPlainText(), preview);
    QCOMPARE(bed.state.BlankText, blankText);
    QCOMPARE(bed.state.BlankPath, blankPath.isEmpty() ? QString() : bed.path(blankPath));
    QVERIFY(bed.prompts.script.shown().isEmpty());

    QVERIFY(bed.click(&window, u"Command2"_s));
    Form2* editor = bed.editing();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(!window.isVisible());
    QCOMPARE(bed.state.TestTitle, title);
    QCOMPARE(control<QLineEdit>(editor, u"Text2"_s)->text(), title);
    QCOMPARE(control<QPlainTextEdit>(editor, u"Text1"_s)->toPlainText(),
             boxText(blankText.split(u"\r\n"_s, Qt::SkipEmptyParts)));
    QCOMPARE(messagesShown(bed.prompts.script), messages);
    for (const ScriptedPrompts::Shown& shown : bed.prompts.script.shown())
        QVERIFY(shown.caption.isEmpty());
    // The warning stands over the editing window, not over the hidden selection window.
    for (const QStringList& inView : std::as_const(bed.prompts.windowsInView))
        QCOMPARE(inView, QStringList{u"Form2"_s});
}

void SelectionWindowTest::createNew_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("default title") << DefaultTitle << QStringList{Reminder};
    QTest::newRow("own title") << u"Физика"_s << QStringList{};
    QTest::newRow("default title in other case") << u"проверка знаний по теме"_s << QStringList{};
}

void SelectionWindowTest::createNew()
{
    QFETCH(QString, title);
    QFETCH(QStringList, messages);

    WindowTestbed bed;
    // A first visit leaves the focus in the editing window's title box.
    Form2* editor = bed.openBlankInEditor(u"Три.txt"_s, blankLines(3));
    QVERIFY(editor);
    Form1& window = bed.selection();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto* titleBox = control<QLineEdit>(editor, u"Text2"_s);
    QTest::mouseClick(titleBox, Qt::LeftButton);
    QCOMPARE(editor->focusWidget(), titleBox);
    QVERIFY(bed.click(editor, u"Command1"_s));
    QVERIFY(window.isVisible());

    auto* selectionTitle = control<QLineEdit>(&window, u"Text2"_s);
    selectionTitle->clear();
    WindowTestbed::type(selectionTitle, title);
    const qsizetype before = bed.prompts.script.shown().size();
    QVERIFY(bed.click(&window, u"Command4"_s));

    QCOMPARE(bed.editing(), editor);
    QVERIFY(editor->isVisible());
    QVERIFY(!window.isVisible());
    QCOMPARE(bed.state.TestTitle, title);
    QCOMPARE(titleBox->text(), title);
    auto* contentBox = control<QPlainTextEdit>(editor, u"Text1"_s);
    QVERIFY(contentBox->toPlainText().isEmpty());
    QCOMPARE(messagesShown(bed.prompts.script, before), messages);
    if (!messages.isEmpty())
        QCOMPARE(bed.prompts.windowsInView.last(), QStringList{u"Form2"_s});
    // The window's own focus widget: the offscreen platform does not always
    // report a window shown again as the application's active one.
    QCOMPARE(editor->focusWidget(), contentBox);
}

void SelectionWindowTest::folderChangeMakesTheWorkingFolder_data()
{
    QTest::addColumn<WindowTestbed::Entering>("how");
    QTest::newRow("double-click") << WindowTestbed::Entering::DoubleClick;
    QTest::newRow("Enter") << WindowTestbed::Entering::EnterKey;
}

void SelectionWindowTest::folderChangeMakesTheWorkingFolder()
{
    QFETCH(WindowTestbed::Entering, how);

    WindowTestbed bed;
    bed.makeFolder(u"класс"_s);
    bed.writeBlank(u"класс/b.txt"_s, blankLines(1));
    bed.writeBlank(u"класс/A.TXT"_s, blankLines(1));
    writeBytes(bed.path(u"класс/c.bmp"_s), "BM");
    writeBytes(bed.path(u"рисунок.bmp"_s), "BM");
    bed.writeBlank(u"Физика.txt"_s, blankLines(1));
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    auto* files = control<FileList>(&window, u"File1"_s);
    auto* folders = control<FolderList>(&window, u"Dir1"_s);

    QVERIFY(bed.enterFolder(u"класс"_s, how));
    QCOMPARE(folders->path(), bed.path(u"класс"_s));
    QCOMPARE(bed.state.WorkFolder, bed.path(u"класс/"_s));
    QCOMPARE(entries(files), (QStringList{u"A.TXT"_s, u"b.txt"_s}));

    // Back up: the start folder now lists its blanks only.
    QVERIFY(bed.enterFolder(QDir(bed.folder()).dirName(), how));
    QCOMPARE(folders->path(), bed.folder());
    QCOMPARE(bed.state.WorkFolder, bed.folder() + u'/');
    QCOMPARE(entries(files), QStringList{u"Физика.txt"_s});
    QVERIFY(bed.prompts.script.shown().isEmpty());
}

void SelectionWindowTest::fileListShowsTheFolderAsItIsNow_data()
{
    QTest::addColumn<QString>("back"); // how the selection window is reached again
    QTest::addColumn<QStringList>("listed");

    // Before the first folder change the list shows every file, the page and its
    // package too, but not the questions for a bank nor the page without a key,
    // which are no blanks and have names of their own.
    const QStringList saved{u"Физика 2.htm"_s, u"Физика 2.scorm.zip"_s, u"Физика 2.txt"_s,
                            u"Физика.txt"_s};
    QTest::newRow("«Выбор»") << u"Command1"_s << saved;
    QTest::newRow("close box") << u"close"_s << saved;
    // Another program wrote a blank; the teacher double-clicks the folder shown.
    QTest::newRow("current folder double-clicked")
        << u"folder"_s << QStringList{u"Новый.txt"_s, u"Физика.txt"_s};
}

// A blank saved or a page generated, or a file written by another program,
// shows in the file list when the teacher comes back to it; the file clicked
// stays selected and the boxes keep what they hold.
void SelectionWindowTest::fileListShowsTheFolderAsItIsNow()
{
    QFETCH(QString, back);
    QFETCH(QStringList, listed);

    WindowTestbed bed;
    bed.writeBlank(u"Физика.txt"_s, blankLines(1));
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    auto* files = control<FileList>(&window, u"File1"_s);
    auto* titleBox = control<QLineEdit>(&window, u"Text2"_s);
    QVERIFY(bed.clickFile(u"Физика.txt"_s));
    titleBox->setText(u"Физика 2"_s);

    if (back == u"folder") {
        bed.writeBlank(u"Новый.txt"_s, blankLines(1));
        QVERIFY(bed.enterFolder(QDir(bed.folder()).dirName()));
    } else {
        QVERIFY(bed.click(&window, u"Command2"_s));
        Form2* editor = bed.editing();
        QVERIFY(editor);
        QVERIFY(bed.click(editor, u"Command8"_s));
        bed.prompts.script.queueText(u"1"_s);
        bed.prompts.script.queueYesNo(false);
        QVERIFY(bed.click(editor, u"Command3"_s));
        QVERIFY(bed.prompts.script.allAnswered());
        if (back == u"close")
            QVERIFY(editor->close());
        else
            QVERIFY(bed.click(editor, back));
        QVERIFY(window.isVisible());
    }

    QCOMPARE(entries(files), listed);
    QCOMPARE(files->fileName(), u"Физика.txt"_s);
    QCOMPARE(titleBox->text(), u"Физика 2"_s);
    QCOMPARE(control<QPlainTextEdit>(&window, u"Text1"_s)->toPlainText(), boxText(blankLines(1)));
    QCOMPARE(bed.state.BlankText, crlfText(blankLines(1)));
    QCOMPARE(bed.state.BlankPath,
             back == u"folder" ? bed.path(u"Физика.txt"_s) : bed.path(u"Физика 2.txt"_s));
}

void SelectionWindowTest::secondClickWhileReadingIsIgnored()
{
    WindowTestbed bed;
    bed.writeBlank(u"Первый.txt"_s, blankLines(3));
    bed.writeBlank(u"Второй.txt"_s, blankLines(10));
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    auto* titleBox = control<QLineEdit>(&window, u"Text2"_s);

    // Runs inside the first load, when the loader lets events through.
    bool clickedDuringLoad = false;
    QTimer::singleShot(0, &window, [&] {
        clickedDuringLoad =
            bed.state.BlankPath == bed.path(u"Первый.txt"_s) && titleBox->text() == DefaultTitle;
        bed.clickFile(u"Второй.txt"_s);
    });
    QVERIFY(bed.clickFile(u"Первый.txt"_s));
    QVERIFY(clickedDuringLoad);

    QCOMPARE(bed.state.BlankPath, bed.path(u"Первый.txt"_s));
    QCOMPARE(bed.state.BlankText, crlfText(blankLines(3)));
    QCOMPARE(titleBox->text(), u"Первый"_s);
    QCOMPARE(control<FileList>(&window, u"File1"_s)->fileName(), u"Первый.txt"_s);

    // The count of the first file decides the warning.
    QVERIFY(bed.click(&window, u"Command2"_s));
    QCOMPARE(messagesShown(bed.prompts.script), QStringList{warning(u" 12"_s)});

    // Once the load is over, clicks load again.
    QVERIFY(bed.click(bed.editing(), u"Command1"_s));
    QVERIFY(bed.clickFile(u"Второй.txt"_s));
    QCOMPARE(bed.state.BlankPath, bed.path(u"Второй.txt"_s));
}

namespace {

// Keeps a listed blank from loading, while it lives, in one of the ways a
// teacher meets; the file itself is put back as it was when it ends.
class LoadFault {
public:
    LoadFault(const QString& kind, const QString& path)
        : path_(path)
    {
        if (kind == u"held by another program") {
            held_ = std::make_unique<HeldFile>(path);
            unavailable = held_->unavailable;
        } else if (kind == u"unreadable by permissions") {
            QFile::setPermissions(path, {});
            permissionsTaken_ = true;
            if (QFile probe(path); probe.open(QIODevice::ReadOnly))
                unavailable = u"this user reads the file whatever its permissions"_s;
        } else if (kind == u"folder in its place") {
            if (putAside())
                QDir().mkdir(path);
        } else if (kind == u"reading fails") {
            // Opens for root too, but reading it at offset 0 fails.
            const QString failing = u"/proc/self/mem"_s;
            if (!QFileInfo::exists(failing))
                unavailable = u"this system has no "_s + failing;
            else if (putAside())
                QFile::link(failing, path);
        }
    }
    ~LoadFault()
    {
        held_.reset();
        if (permissionsTaken_)
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        if (!aside_)
            return;
        if (!QFile::remove(path_))
            QDir().rmdir(path_);
        QFile::rename(aside_->filePath(u"blank"_s), path_);
    }
    LoadFault(const LoadFault&) = delete;
    LoadFault& operator=(const LoadFault&) = delete;

    // Empty when the fault is in place; otherwise why it cannot be made here.
    QString unavailable;

private:
    bool putAside()
    {
        aside_ = std::make_unique<QTemporaryDir>();
        if (aside_->isValid() && QFile::rename(path_, aside_->filePath(u"blank"_s)))
            return true;
        unavailable = u"cannot move the file aside"_s;
        aside_.reset();
        return false;
    }

    QString path_;
    std::unique_ptr<HeldFile> held_;
    bool permissionsTaken_ = false;
    std::unique_ptr<QTemporaryDir> aside_;
};

} // namespace

void SelectionWindowTest::failedLoadKeepsTheEarlierBlank_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("held by another program") << u"held by another program"_s;
    QTest::newRow("unreadable by permissions") << u"unreadable by permissions"_s;
    QTest::newRow("folder in its place") << u"folder in its place"_s;
    QTest::newRow("reading fails") << u"reading fails"_s;
}

// A blank that fails to load leaves the title with the text it belongs to, so
// the text shown never goes into the editing window, nor onto the disk, under
// the name of the file that failed.
void SelectionWindowTest::failedLoadKeepsTheEarlierBlank()
{
    QFETCH(QString, fault);

    WindowTestbed bed;
    const QString earlier = u"Степени и формулы"_s;
    const QString failing = u"Таблица умножения.txt"_s;
    bed.writeBlank(earlier + u".txt"_s, blankLines(2));
    bed.writeBlank(failing, blankLines(10));
    const QByteArray failingBytes = readBytes(bed.path(failing));
    const QByteArray earlierBytes = readBytes(bed.path(earlier + u".txt"_s));
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    auto* titleBox = control<QLineEdit>(&window, u"Text2"_s);
    auto* preview = control<QPlainTextEdit>(&window, u"Text1"_s);
    QVERIFY(bed.clickFile(earlier + u".txt"_s));

    {
        LoadFault faulty(fault, bed.path(failing));
        if (!faulty.unavailable.isEmpty())
            QSKIP(qPrintable(u"this machine cannot make the fault: "_s + faulty.unavailable));
        QVERIFY(bed.clickFile(failing));
    }

    QCOMPARE(bed.prompts.script.shown().size(), 1);
    QCOMPARE(bed.prompts.script.shown().first().caption, u"Error"_s);
    QCOMPARE(titleBox->text(), earlier);
    QCOMPARE(preview->toPlainText(), boxText(blankLines(2)));
    QCOMPARE(bed.state.BlankText, crlfText(blankLines(2)));

    // The file is free again when the teacher goes on.
    QVERIFY(bed.click(&window, u"Command2"_s));
    Form2* editor = bed.editing();
    QVERIFY(editor);
    QCOMPARE(control<QLineEdit>(editor, u"Text2"_s)->text(), earlier);
    QCOMPARE(control<QPlainTextEdit>(editor, u"Text1"_s)->toPlainText(), boxText(blankLines(2)));
    QVERIFY(bed.click(editor, u"Command8"_s));

    QCOMPARE(bed.state.BlankPath, bed.path(earlier + u".txt"_s));
    QCOMPARE(readBytes(bed.path(failing)), failingBytes);
    QCOMPARE(QDir(bed.folder()).entryList(QDir::Files),
             (QStringList{earlier + u".txt"_s, failing}));
}

void SelectionWindowTest::driveChoice_data()
{
    QTest::addColumn<int>("key"); // moves the list's choice
    QTest::addColumn<QString>("folderShown");
    QTest::addColumn<int>("driveShown");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("volume that can be read") << int(Qt::Key_End) << u"том"_s << 2 << QStringList{};
    QTest::newRow("volume that cannot be read")
        << int(Qt::Key_Down) << QString() << 0
        << QStringList{u"Диск недоступен: "_s + QDir::toNativeSeparators(u"/нет-такого-тома/"_s)};
}

void SelectionWindowTest::driveChoice()
{
    QFETCH(int, key);
    QFETCH(QString, folderShown);
    QFETCH(int, driveShown);
    QFETCH(QStringList, messages);

    WindowTestbed bed;
    bed.makeFolder(u"том/книги"_s);
    bed.writeBlank(u"том/Физика.txt"_s, blankLines(1));
    writeBytes(bed.path(u"том/рисунок.bmp"_s), "BM");
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    auto* drives = control<DriveList>(&window, u"Drive1"_s);
    // "/" is the root of the current drive on Windows.
    const QString root = bed.folder().left(bed.folder().indexOf(u'/') + 1);
    drives->setDrives(
        {{root, {}}, {u"/нет-такого-тома/"_s, {}}, {bed.path(u"том/"_s), u"Флешка"_s}},
        bed.folder());
    QCOMPARE(drives->currentIndex(), 0);

    QTest::keyClick(drives, Qt::Key(key));

    const QString shown = folderShown.isEmpty() ? bed.folder() : bed.path(folderShown);
    QCOMPARE(control<FolderList>(&window, u"Dir1"_s)->path(), shown);
    QCOMPARE(bed.state.WorkFolder, shown + u'/');
    QCOMPARE(drives->currentIndex(), driveShown);
    QCOMPARE(messagesShown(bed.prompts.script), messages);
    if (!folderShown.isEmpty()) {
        QCOMPARE(drives->drive(), bed.path(u"том/"_s));
        QCOMPARE(entries(control<FileList>(&window, u"File1"_s)), QStringList{u"Физика.txt"_s});
    }
}

// Choosing, in the drop-down list, the drive already shown is no change: the
// folder the teacher went down to stays.
void SelectionWindowTest::choosingTheDriveShownKeepsTheFolder()
{
    WindowTestbed bed;
    bed.makeFolder(u"класс"_s);
    bed.writeBlank(u"класс/Физика.txt"_s, blankLines(1));
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    QVERIFY(bed.enterFolder(u"класс"_s));
    auto* drives = control<DriveList>(&window, u"Drive1"_s);
    const int shown = drives->currentIndex();
    QVERIFY(shown >= 0);

    drives->showPopup();
    QAbstractItemView* popup = drives->view();
    QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
    QCOMPARE(popup->currentIndex().row(), shown);
    QTest::keyClick(popup, Qt::Key_Return);

    QVERIFY(!popup->isVisible());
    QCOMPARE(drives->currentIndex(), shown);
    QCOMPARE(control<FolderList>(&window, u"Dir1"_s)->path(), bed.path(u"класс"_s));
    QCOMPARE(bed.state.WorkFolder, bed.path(u"класс/"_s));
    QCOMPARE(entries(control<FileList>(&window, u"File1"_s)), QStringList{u"Физика.txt"_s});
    QVERIFY(bed.prompts.script.shown().isEmpty());
}

// Ctrl+click takes the highlight off the blank clicked; that loads nothing, so
// a title typed since stays.
void SelectionWindowTest::deselectingTheFileLoadsNothing()
{
    WindowTestbed bed;
    bed.writeBlank(u"Физика.txt"_s, blankLines(1));
    bed.writeBlank(u"Три.txt"_s, blankLines(3));
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    auto* files = control<FileList>(&window, u"File1"_s);
    auto* titleBox = control<QLineEdit>(&window, u"Text2"_s);
    QVERIFY(bed.clickFile(u"Три.txt"_s));
    QVERIFY(bed.clickFile(u"Физика.txt"_s));
    titleBox->setText(u"Физика, 9 класс"_s);
    bed.state.BlankPath.clear();

    const QListWidgetItem* item = files->findItems(u"Физика.txt"_s, Qt::MatchExactly).first();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      files->visualItemRect(item).center());

    QVERIFY(!item->isSelected());
    QVERIFY(files->fileName().isEmpty());
    QCOMPARE(titleBox->text(), u"Физика, 9 класс"_s);
    QVERIFY(bed.state.BlankPath.isEmpty());
    QCOMPARE(bed.state.BlankText, crlfText(blankLines(1)));
}

void SelectionWindowTest::generateOnlyHidesTheEditingWindow_data()
{
    QTest::addColumn<bool>("openedBefore");
    QTest::newRow("never opened") << false;
    QTest::newRow("open beside") << true;
}

void SelectionWindowTest::generateOnlyHidesTheEditingWindow()
{
    QFETCH(bool, openedBefore);

    WindowTestbed bed;
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    QPointer<Form2> before;
    if (openedBefore) {
        control<QLineEdit>(&window, u"Text2"_s)->setText(u"Физика"_s);
        QVERIFY(bed.click(&window, u"Command4"_s));
        before = bed.editing();
        WindowTestbed::type(control<QPlainTextEdit>(before, u"Text1"_s), u"Вопрос\n"_s);
        QVERIFY(bed.click(before, u"Command1"_s));
        before->show();
        QVERIFY(QTest::qWaitForWindowExposed(before));
    }
    const qsizetype dialogs = bed.prompts.script.shown().size();
    const QString title = bed.state.TestTitle;

    QVERIFY(bed.click(&window, u"Command3"_s));

    // A closed editing window would be deleted later; let that happen before looking.
    const QPointer<Form2> editor = bed.editing();
    QVERIFY(editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(editor, "the editing window was closed, not hidden");
    QCOMPARE(bed.editing(), editor.data());
    QVERIFY(!editor->isVisible());
    QVERIFY(window.isVisible());
    QCOMPARE(bed.prompts.script.shown().size(), dialogs);
    QCOMPARE(bed.state.TestTitle, title);
    QVERIFY(QDir(bed.folder()).entryList({u"*.htm"_s}, QDir::Files).isEmpty());
    if (openedBefore) {
        QCOMPARE(editor.data(), before.data());
        QCOMPARE(control<QPlainTextEdit>(editor, u"Text1"_s)->toPlainText(), u"Вопрос\n"_s);
    } else {
        QVERIFY(control<QLineEdit>(editor, u"Text2"_s)->text().isEmpty());
    }
}

void SelectionWindowTest::quitFromEitherWindow_data()
{
    QTest::addColumn<bool>("fromEditingWindow");
    QTest::newRow("selection window") << false;
    QTest::newRow("editing window") << true;
}

void SelectionWindowTest::quitFromEitherWindow()
{
    QFETCH(bool, fromEditingWindow);

    WindowTestbed bed;
    QVERIFY(bed.start());
    QWidget* window = &bed.selection();
    if (fromEditingWindow) {
        control<QLineEdit>(window, u"Text2"_s)->setText(u"Физика"_s);
        QVERIFY(bed.click(window, u"Command4"_s));
        window = bed.editing();
        WindowTestbed::type(control<QPlainTextEdit>(window, u"Text1"_s), u"Вопрос\n"_s);
    }
    const qsizetype dialogs = bed.prompts.script.shown().size();

    QVERIFY(bed.click(window, u"Command6"_s));

    QCOMPARE(bed.quits, 1);
    QCOMPARE(bed.prompts.script.shown().size(), dialogs);
    QCOMPARE(QDir(bed.folder()).entryList(QDir::Files), QStringList{});
}

void SelectionWindowTest::closingTheSelectionWindowEndsTheProgram()
{
    WindowTestbed bed;
    QVERIFY(bed.start());
    QVERIFY(bed.click(&bed.selection(), u"Command3"_s));
    QVERIFY(bed.editing());

    QVERIFY(bed.selection().close());

    QCOMPARE(bed.quits, 1);
    QVERIFY(bed.prompts.script.shown().isEmpty());
}

QTEST_MAIN(SelectionWindowTest)
#include "tst_ui_selectionwindow.moc"
