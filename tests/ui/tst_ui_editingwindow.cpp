// The editing window reached from the selection window: the hint, saving,
// the whole road from a blank file to a page in the browser, and the two ways
// back to the selection window.

#include "blank/codepage.h"
#include "support/fixtures.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "windowtestbed.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Opens the editing window by "Создать новый" under a title of one's own.
Form2* openNew(WindowTestbed& bed, const QString& title)
{
    auto* titleBox = control<QLineEdit>(&bed.selection(), u"Text2"_s);
    titleBox->clear();
    WindowTestbed::type(titleBox, title);
    if (!bed.click(&bed.selection(), u"Command4"_s))
        return nullptr;
    return bed.editing();
}

QString saveNotice(const QString& folder, const QString& title)
{
    return u"Введенный тест будет сохранен в виде текстового файла \r\n"_s +
           QDir::toNativeSeparators(folder) + title +
           u"\r\nВдальнейшем работа с ним может быть продолжена"_s;
}

QByteArray codePage(const QString& text)
{
    return encodeWindows1251(text).value();
}

} // namespace

class EditingWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hintNamesTheBlockLayout();
    void saveGoesIntoTheFolderChosenLast_data();
    void saveGoesIntoTheFolderChosenLast();
    void saveButtonStaysInFrontOfTheContentBox();
    void savingALoadedBlankKeepsItsBytes();
    void saveTakesTheTitleAsCorrected();
    void generateFromALoadedFile_data();
    void generateFromALoadedFile();
    void choiceKeepsTheTextsUntilReopened();
    void closeBoxBringsSelectionBackAndRenewsTheWindow();
};

void EditingWindowTest::hintNamesTheBlockLayout()
{
    WindowTestbed bed;
    QVERIFY(bed.start());
    Form2* editor = openNew(bed, u"Физика"_s);
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"  Правка-Ввод"_s);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto* titleBox = control<QLineEdit>(editor, u"Text2"_s);
    QTest::mouseClick(titleBox, Qt::LeftButton);
    QCOMPARE(editor->focusWidget(), titleBox);

    QVERIFY(bed.click(editor, u"Command2"_s));

    QCOMPARE(bed.prompts.script.shown().size(), 1);
    const ScriptedPrompts::Shown& hint = bed.prompts.script.shown().first();
    QCOMPARE(hint.kind, ScriptedPrompts::Shown::Kind::Message);
    QCOMPARE(hint.text, u"Заготовка теста должна состоять из блоков текста\r\n"
                        u"Каждый блок должен состоять из 4-х строк\r\n"
                        u"Первая строка в блоке - ВОПРОС\r\n"
                        u"Вторая  - ПРАВИЛЬНЫЙ ОТВЕТ\r\n"
                        u"Третья и четвертая НЕВЕРНЫЕ ОТВЕТЫ\r\n"
                        u"Ввод каждой строки нужно закончить нажатием ENTER"_s);
    QVERIFY(hint.caption.isEmpty());
    QCOMPARE(hint.icon, Prompts::Icon::None);
    QCOMPARE(editor->focusWidget(), control<QPlainTextEdit>(editor, u"Text1"_s));
}

void EditingWindowTest::saveGoesIntoTheFolderChosenLast_data()
{
    QTest::addColumn<QStringList>("foldersEntered");
    QTest::addColumn<QString>("savedIn");

    QTest::newRow("start folder") << QStringList{} << QString();
    QTest::newRow("subfolder") << QStringList{u"класс"_s} << u"класс/"_s;
    QTest::newRow("two changes") << QStringList{u"класс"_s, u"9Б"_s} << u"класс/9Б/"_s;
    // ".." stands for the parent of the folder shown.
    QTest::newRow("in and out again") << QStringList{u"класс"_s, u".."_s} << QString();
}

void EditingWindowTest::saveGoesIntoTheFolderChosenLast()
{
    QFETCH(QStringList, foldersEntered);
    QFETCH(QString, savedIn);

    WindowTestbed bed;
    bed.makeFolder(u"класс/9Б"_s);
    QVERIFY(bed.start());
    auto* folders = control<FolderList>(&bed.selection(), u"Dir1"_s);
    for (const QString& name : std::as_const(foldersEntered)) {
        QString entry = name;
        if (name == u"..") {
            QDir parent(folders->path());
            QVERIFY(parent.cdUp());
            entry = parent.dirName();
        }
        QVERIFY(bed.enterFolder(entry));
    }
    Form2* editor = openNew(bed, u"Физика"_s);
    QVERIFY(editor);
    WindowTestbed::type(control<QPlainTextEdit>(editor, u"Text1"_s), u"Вопрос 1\nОтвет\n"_s);

    QVERIFY(bed.click(editor, u"Command8"_s));

    const QString folder = bed.folder() + u'/' + savedIn;
    QCOMPARE(bed.prompts.script.texts(), QStringList{saveNotice(folder, u"Физика"_s)});
    // Typed line ends reach the file as CR LF; the last line has its own, so none is added.
    QCOMPARE(readBytes(folder + u"Физика.txt"_s), codePage(u"Вопрос 1\r\nОтвет\r\n"_s));
    QCOMPARE(bed.state.BlankPath, folder + u"Физика.txt"_s);
    if (!savedIn.isEmpty())
        QVERIFY(!QFile::exists(bed.path(u"Физика.txt"_s)));
}

void EditingWindowTest::saveButtonStaysInFrontOfTheContentBox()
{
    WindowTestbed bed;
    QVERIFY(bed.start());
    Form2* editor = openNew(bed, u"Физика"_s);
    QVERIFY(editor);
    auto* content = control<QPlainTextEdit>(editor, u"Text1"_s);
    WindowTestbed::type(content, u"Вопрос\n"_s);
    const QPoint corner = QRect(496, 400, 73, 33).center();
    QVERIFY(content->geometry().contains(corner));

    // Through the window, so the click lands on whatever is on top there.
    QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, {}, corner);

    QVERIFY(QFile::exists(bed.path(u"Физика.txt"_s)));
}

// Click, «Проверить - Ввести», «Сохранить», «Выбор», round after round: the
// blank keeps its bytes, so it never gains lines nor, in the end, the "too big" notice.
void EditingWindowTest::savingALoadedBlankKeepsItsBytes()
{
    WindowTestbed bed;
    bed.writeBlank(u"Физика.txt"_s, blankLines(10));
    const QByteArray written = readBytes(bed.path(u"Физика.txt"_s));
    QVERIFY(bed.start());
    Form1& window = bed.selection();

    for (int round = 1; round <= 11; ++round) {
        QVERIFY(bed.clickFile(u"Физика.txt"_s));
        QCOMPARE(control<QLineEdit>(&window, u"Text2"_s)->text(), u"Физика"_s);
        QVERIFY(bed.click(&window, u"Command2"_s));
        Form2* editor = bed.editing();
        QVERIFY(editor);
        QVERIFY(bed.click(editor, u"Command8"_s));
        QCOMPARE(readBytes(bed.path(u"Физика.txt"_s)), written);
        QVERIFY(bed.click(editor, u"Command1"_s));
    }
    // Only the save notices: a 40-line blank gets no line count warning.
    QCOMPARE(bed.prompts.script.shown().size(), 11);
}

// The title corrected in this window's box names the file, not the one the
// window was opened with, which keeps its file as it was.
void EditingWindowTest::saveTakesTheTitleAsCorrected()
{
    WindowTestbed bed;
    Form2* editor = bed.openBlankInEditor(u"Три.txt"_s, blankLines(3));
    QVERIFY(editor);
    const QByteArray opened = readBytes(bed.path(u"Три.txt"_s));
    auto* titleBox = control<QLineEdit>(editor, u"Text2"_s);
    titleBox->end(false);
    WindowTestbed::type(titleBox, u" вопроса"_s);
    const qsizetype before = bed.prompts.script.shown().size();

    QVERIFY(bed.click(editor, u"Command8"_s));

    QCOMPARE(bed.prompts.script.texts().mid(before),
             QStringList{saveNotice(bed.folder() + u'/', u"Три вопроса"_s)});
    QCOMPARE(readBytes(bed.path(u"Три вопроса.txt"_s)), opened);
    QCOMPARE(readBytes(bed.path(u"Три.txt"_s)), opened);
    QCOMPARE(bed.state.BlankPath, bed.path(u"Три вопроса.txt"_s));
}

void EditingWindowTest::generateFromALoadedFile_data()
{
    QTest::addColumn<QString>("typedAtEnd");
    QTest::addColumn<QString>("countAnswer");
    QTest::addColumn<bool>("view");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("questions");

    QTest::newRow("as loaded, viewed") << QString() << u"3"_s << true << u"3"_s << 3;
    QTest::newRow("as loaded, not viewed") << QString() << u"3"_s << false << u"3"_s << 3;
    QTest::newRow("fewer questions answered") << QString() << u"2"_s << true << u"3"_s << 2;
    // What is typed counts, not the text as loaded.
    QTest::newRow("block typed in")
        << u"Вопрос 4\nПравильный ответ 4\nНеверный ответ 4-1\nНеверный ответ 4-2\n"_s << u"4"_s
        << true << u"4"_s << 4;
}

void EditingWindowTest::generateFromALoadedFile()
{
    QFETCH(QString, typedAtEnd);
    QFETCH(QString, countAnswer);
    QFETCH(bool, view);
    QFETCH(QString, proposed);
    QFETCH(int, questions);

    WindowTestbed bed;
    bed.makeFolder(u"класс"_s);
    bed.writeBlank(u"класс/Физика.txt"_s, blankLines(3));
    QVERIFY(bed.start());
    QVERIFY(bed.enterFolder(u"класс"_s));
    QVERIFY(bed.clickFile(u"Физика.txt"_s));
    QVERIFY(bed.click(&bed.selection(), u"Command2"_s));
    Form2* editor = bed.editing();
    QVERIFY(editor);
    auto* content = control<QPlainTextEdit>(editor, u"Text1"_s);
    content->moveCursor(QTextCursor::End);
    WindowTestbed::type(content, typedAtEnd);
    bed.prompts.script.queueText(countAnswer);
    bed.prompts.script.queueYesNo(view);

    QVERIFY(bed.click(editor, u"Command3"_s));

    QVERIFY(bed.prompts.script.allAnswered());
    const QList<ScriptedPrompts::Shown>& shown = bed.prompts.script.shown();
    QCOMPARE(shown.size(), 3); // the line count warning, the count, the view question
    QCOMPARE(shown[1].kind, ScriptedPrompts::Shown::Kind::Text);
    QCOMPARE(shown[1].caption, u"Проверь количество вопросов теста"_s);
    QCOMPARE(shown[1].defaultAnswer, proposed);
    QCOMPARE(shown[2].kind, ScriptedPrompts::Shown::Kind::YesNo);
    QCOMPARE(shown[2].text, u"Просматривать будем?"_s);
    for (const QStringList& inView : std::as_const(bed.prompts.windowsInView))
        QCOMPARE(inView, QStringList{u"Form2"_s});

    const QString page = bed.path(u"класс/Физика.htm"_s);
    QCOMPARE(bed.viewer.opened, view ? QStringList{page} : QStringList{});
    const QString html = pageAsShown(readBytes(page));
    QVERIFY(html.contains(u"Физика"_s));
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(html.contains(u"Вопрос "_s + QString::number(n)), n <= questions);
    QVERIFY(QDir(bed.folder()).entryList({u"*.htm"_s}, QDir::Files).isEmpty());
    QVERIFY(QFile::exists(bed.path(u"класс/Физика.scorm.zip"_s)));
    QVERIFY(QFile::exists(bed.path(u"класс/Физика.gift.txt"_s)));
    QVERIFY(editor->isVisible());

    // Back in the selection window the list shows the blanks, not the page,
    // its package or its questions (which end in ".txt" too).
    QVERIFY(bed.click(editor, u"Command1"_s));
    auto* files = control<FileList>(&bed.selection(), u"File1"_s);
    QStringList listed;
    for (int i = 0; i < files->count(); ++i)
        listed << files->item(i)->text();
    QCOMPARE(listed, QStringList{u"Физика.txt"_s});
}

void EditingWindowTest::choiceKeepsTheTextsUntilReopened()
{
    WindowTestbed bed;
    Form2* editor = bed.openBlankInEditor(u"Три.txt"_s, blankLines(3));
    QVERIFY(editor);
    Form1& window = bed.selection();
    auto* titleBox = control<QLineEdit>(editor, u"Text2"_s);
    auto* content = control<QPlainTextEdit>(editor, u"Text1"_s);
    titleBox->end(false);
    WindowTestbed::type(titleBox, u" черновик"_s);
    content->moveCursor(QTextCursor::End);
    WindowTestbed::type(content, u"Ещё строка\n"_s);
    const QString typedContent = content->toPlainText();

    QVERIFY(bed.click(editor, u"Command1"_s));

    QVERIFY(!editor->isVisible());
    QVERIFY(window.isVisible());
    QCOMPARE(bed.editing(), editor);
    QCOMPARE(titleBox->text(), u"Три черновик"_s);
    QCOMPARE(content->toPlainText(), typedContent);

    control<QLineEdit>(&window, u"Text2"_s)->setText(u"Физика"_s);
    QVERIFY(bed.click(&window, u"Command2"_s));

    QCOMPARE(bed.editing(), editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(titleBox->text(), u"Физика"_s);
    QCOMPARE(content->toPlainText(), blankLines(3).join(u'\n') + u'\n');
}

void EditingWindowTest::closeBoxBringsSelectionBackAndRenewsTheWindow()
{
    WindowTestbed bed;
    QVERIFY(bed.start());
    QPointer<Form2> closed = openNew(bed, u"Физика"_s);
    QVERIFY(closed);
    WindowTestbed::type(control<QPlainTextEdit>(closed, u"Text1"_s), u"Вопрос\n"_s);

    QVERIFY(closed->close());

    QVERIFY(bed.selection().isVisible());
    QTRY_VERIFY(closed.isNull());
    QCOMPARE(bed.editing(), nullptr);
    QCOMPARE(bed.quits, 0);

    // "Сгенерировать" of the selection window creates the window without filling it.
    QVERIFY(bed.click(&bed.selection(), u"Command3"_s));
    Form2* renewed = bed.editing();
    QVERIFY(renewed);
    QVERIFY(control<QLineEdit>(renewed, u"Text2"_s)->text().isEmpty());
    QVERIFY(control<QPlainTextEdit>(renewed, u"Text1"_s)->toPlainText().isEmpty());
}

QTEST_MAIN(EditingWindowTest)
#include "tst_ui_editingwindow.moc"
