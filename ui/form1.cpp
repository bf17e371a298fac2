#include "ui/form1.h"

#include "blank/blankfile.h"
#include "blank/numbertext.h"
#include "generate/giftfile.h"
#include "generate/keylesspagefile.h"
#include "generate/variantsfile.h"
#include "ui/boxtext.h"
#include "ui/controls.h"
#include "ui/drivelist.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/form2.h"
#include "ui/frmabout.h"
#include "ui/look.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString DefaultTitle = QStringLiteral("Проверка знаний по теме");
constexpr int FullBlankLines = 40;

QString lineCountWarning(int lines)
{
    return QStringList{
        QStringLiteral("Внимание!!!  Количество строк в фале: ") + signSlot(lines),
        QStringLiteral("Файл для теста - текстовый файл (расширение: txt)"),
        QStringLiteral("Должен состоять из блоков по 4 строки"),
        QStringLiteral("Вопрос и три ответа, первый верный"),
        QStringLiteral("Смотри руководство к программе."),
    }
        .join(CrLf);
}

} // namespace

Form1::Form1(Services& services)
    : services_(services)
{
    setUpWindow(this, QStringLiteral("Form1"), {592, 453}, WindowFrame::Resizable);
    setWindowTitle(QStringLiteral("  Выбор"));
    const QFont buttonFont = look::arial(12, look::Bold);

    Label1 = placeHeading(this, QStringLiteral("Label1"), look::ProgramTitle, {88, 8, 393, 41},
                          look::arial(24, look::Bold), look::Navy);

    Command5 = placeButton(this, QStringLiteral("Command5"), {}, {536, 8, 41, 41});
    Command5->setIcon(look::programIcon());
    Command5->setIconSize({32, 32});

    Label3 = placeHeading(this, QStringLiteral("Label3"), QStringLiteral("Выбери"),
                          {16, 64, 105, 25}, look::arial(14.25, look::Bold), look::Red);

    Command2 = placeButton(this, QStringLiteral("Command2"), QStringLiteral("Проверить - Ввести"),
                           {144, 64, 177, 33}, buttonFont);
    Command3 = placeButton(this, QStringLiteral("Command3"), QStringLiteral("Сгенерировать"),
                           {336, 64, 145, 33}, buttonFont);
    Command6 = placeButton(this, QStringLiteral("Command6"), QStringLiteral("Выйти"),
                           {496, 64, 81, 33}, buttonFont);

    placeLine(this, QStringLiteral("Line1"), {16, 112}, {576, 112}, 3, look::LineBlue);

    File1 = placeControl<FileList>(this, QStringLiteral("File1"), {16, 128, 169, 123});
    // A page's questions for a question bank end in ".txt" too, but are no
    // blank; nor are the page without a key and the variants document, which
    // the list of every file would show.
    File1->setExcluded(u'*' + GiftFileSuffix + QStringLiteral(";*") + KeylessPageSuffix.toString() +
                       QStringLiteral(";*") + VariantsFileSuffix);

    Command4 = placeButton(this, QStringLiteral("Command4"), QStringLiteral("Создать новый"),
                           {408, 128, 169, 25}, buttonFont);

    Label2 = placeLabel(this, QStringLiteral("Label2"), QStringLiteral("Введи название теста"),
                        {208, 136, 169, 17}, look::msSansSerif(9.75, look::Italic));
    // The italic В leans out of its cell on the left: scaled, its edge would be clipped.
    Label2->setIndent(1);

    Text2 = placeLineBox(this, QStringLiteral("Text2"), {208, 168, 369, 25},
                         look::arial(9.75, look::Bold));
    Text2->setText(DefaultTitle);

    Text1 = placeTextBox(this, QStringLiteral("Text1"), {208, 216, 369, 217}, look::arial(9.75));

    Dir1 = placeControl<FolderList>(this, QStringLiteral("Dir1"), {16, 272, 169, 111});
    Drive1 = placeControl<DriveList>(this, QStringLiteral("Drive1"), {16, 408, 169, 21});

    // The lists open on the current directory, listing all its files.
    const QString current = QDir::currentPath();
    Drive1->setDrives(DriveList::systemDrives(current), current);
    Dir1->setPath(current);
    File1->setFolder(current);

    connect(Drive1, &DriveList::changed, this, &Form1::Drive1_Change);
    connect(Dir1, &FolderList::changed, this, &Form1::Dir1_Change);
    connect(Dir1, &FolderList::reentered, File1, &FileList::refresh);
    connect(File1, &FileList::fileClicked, this, &Form1::File1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);

    nameForScreenReaders();
    orderTabStops();
    Form_Load();
}

Form1::~Form1()
{
    delete form2_;
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Form1::nameForScreenReaders()
{
    Command5->setAccessibleName(QStringLiteral("О программе"));
    Command5->setAccessibleDescription(QStringLiteral("Открывает окно «О программе»"));
    File1->setAccessibleName(QStringLiteral("Файлы"));
    Dir1->setAccessibleName(QStringLiteral("Папки"));
    Drive1->setAccessibleName(QStringLiteral("Диски"));
    // Qt on Linux speaks a combo box by the entry shown, never by its name.
    Drive1->setAccessibleDescription(QStringLiteral("Диск, на котором ищутся файлы заготовок"));
    Label2->setBuddy(Text2);
    Text2->setAccessibleName(Label2->text());
    Text1->setAccessibleName(QStringLiteral("Текст заготовки"));
    Text1->setAccessibleDescription(
        QStringLiteral("Просмотр выбранного файла; изменения здесь не используются"));
}

void Form1::orderTabStops()
{
    // Top to bottom, left to right, as the controls stand.
    chainTabOrder(
        {Command5, Command2, Command3, Command6, File1, Command4, Text2, Text1, Dir1, Drive1});
    // A teacher starts by picking a blank.
    File1->setFocus(Qt::OtherFocusReason);
}

void Form1::Form_Load()
{
    startUp(services_.state, QDir::currentPath());
}

void Form1::Form_Unload()
{
    // No window stays loaded and invisible once the start window is gone.
    services_.quit();
}

void Form1::Drive1_Change()
{
    const QString root = Drive1->drive();
    const QFileInfo volume(root);
    if (!volume.isDir() || !volume.isReadable() || !Dir1->setPath(root)) {
        services_.prompts.message(QStringLiteral("Диск недоступен: ") +
                                  QDir::toNativeSeparators(root));
        Drive1->returnToPrevious();
    }
}

void Form1::Dir1_Change()
{
    File1->setFolder(Dir1->path());
    File1->setPattern(QStringLiteral("*.txt"));
    services_.state.WorkFolder = withTrailingSeparator(File1->folder());
}

void Form1::File1_Click()
{
    // The loader lets events run after each line; a click then must not start
    // a second load over the first one.
    if (!loadingName_.isEmpty()) {
        File1->selectFileName(loadingName_);
        return;
    }
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    loadingName_ = name;
    const SelectionBoxes boxes =
        loadClickedFile(services_.state, FileLineCount, name, services_.prompts,
                        [] { QCoreApplication::processEvents(); });
    loadingName_.clear();
    if (boxes.title)
        Text2->setText(*boxes.title);
    if (boxes.preview)
        setCoreText(*Text1, *boxes.preview);
}

void Form1::Command2_Click()
{
    services_.state.TestTitle = Text2->text();
    showEditingWindow(services_.state.BlankText);
    if (FileLineCount < FullBlankLines)
        services_.prompts.message(lineCountWarning(FileLineCount));
}

void Form1::Command3_Click()
{
    editingWindow().hide();
}

void Form1::Command4_Click()
{
    services_.state.TestTitle = Text2->text();
    showEditingWindow({});
    if (services_.state.TestTitle == DefaultTitle) {
        services_.prompts.message(QStringLiteral(
            "Обратите внимание на название теста, пока что вы его никак не назвали."));
    }
    editingWindow().focusContentBox();
}

void Form1::Command5_Click()
{
    if (!about_)
        about_ = new frmAbout(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void Form1::Command6_Click()
{
    services_.quit();
}

Form2& Form1::editingWindow()
{
    if (!form2_) {
        form2_ = new Form2(services_);
        connect(form2_, &Form2::selectionWanted, this, &Form1::showAgain);
        connect(form2_, &Form2::unloaded, this, &Form1::editingWindowUnloaded);
    }
    return *form2_;
}

void Form1::showEditingWindow(const QString& content)
{
    hide();
    Form2& editor = editingWindow();
    editor.show();
    editor.raise();
    editor.activateWindow();
    editor.setTitleBox(services_.state.TestTitle);
    editor.setContentBox(content);
}

void Form1::showAgain()
{
    File1->refresh();
    show();
    activateWindow();
}

void Form1::editingWindowUnloaded()
{
    showAgain();
    // The next opening starts with empty boxes.
    form2_->deleteLater();
    form2_.clear();
}
