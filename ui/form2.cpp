#include "ui/form2.h"

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "generate/generatecommand.h"
#include "ui/bannerlabel.h"
#include "ui/boxtext.h"
#include "ui/controls.h"
#include "ui/look.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

Form2::Form2(Services& services)
    : services_(services)
{
    setUpWindow(this, QStringLiteral("Form2"), {584, 459}, WindowFrame::Resizable);
    setWindowTitle(QStringLiteral("  Правка-Ввод"));
    const QFont buttonFont = look::arial(12, look::Bold);

    // The line of a 24-point font is taller than the label.
    Label1 = new BannerLabel(look::ProgramTitle, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(88, 0, 393, 33);
    Label1->setFont(look::arial(24, look::Bold));
    setTextColour(Label1, look::Navy);

    Command1 = placeButton(this, QStringLiteral("Command1"), QStringLiteral("Выбор"),
                           {16, 56, 105, 33}, buttonFont);

    Label2 = placeHeading(this, QStringLiteral("Label2"), QStringLiteral("Проверь - Введи"),
                          {136, 56, 177, 25}, look::arial(14.25, look::Bold), look::Red);

    Command3 = placeButton(this, QStringLiteral("Command3"), QStringLiteral("Сгенерировать"),
                           {328, 56, 145, 33}, buttonFont);
    Command6 = placeButton(this, QStringLiteral("Command6"), QStringLiteral("Выйти"),
                           {488, 56, 81, 33}, buttonFont);

    placeLine(this, QStringLiteral("Line1"), {16, 104}, {568, 104}, 3, look::LineBlue);

    Command2 = placeButton(this, QStringLiteral("Command2"), QStringLiteral("Подсказка"),
                           {488, 112, 81, 33}, look::arial(9.75, look::Bold));

    Label3 = placeLabel(this, QStringLiteral("Label3"), QStringLiteral("Тема теста"),
                        {16, 128, 113, 17}, look::arial(9.75, look::Bold | look::Italic));

    Text2 = placeLineBox(this, QStringLiteral("Text2"), {16, 152, 553, 25},
                         look::arial(9.75, look::Bold));

    placeLine(this, QStringLiteral("Line4"), {16, 184}, {568, 184}, 3, look::LineBlue);

    Text1 = placeTextBox(this, QStringLiteral("Text1"), {16, 200, 553, 249},
                         look::arial(12, look::Bold));

    // Lies over the content box's corner and stays in front of it.
    Command8 = placeButton(this, QStringLiteral("Command8"), QStringLiteral("Сохранить"),
                           {496, 400, 73, 33});
    Command8->raise();

    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &Form2::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &Form2::Command8_Click);

    nameForScreenReaders();
    orderTabStops();
}

void Form2::nameForScreenReaders()
{
    Label3->setBuddy(Text2);
    Text2->setAccessibleName(Label3->text());
    Text1->setAccessibleName(QStringLiteral("Заготовка теста"));
    Text1->setAccessibleDescription(
        QStringLiteral("Блоки по 4 строки: вопрос, верный ответ и два неверных"));
}

void Form2::orderTabStops()
{
    // Top to bottom, left to right, as the controls stand.
    chainTabOrder({Command1, Command3, Command6, Command2, Text2, Text1, Command8});
    // The blank is what a teacher works on here.
    Text1->setFocus(Qt::OtherFocusReason);
}

void Form2::ToMass()
{
    parseBlank(services_.state, LineBuffer, coreTextOf(*Text1), services_.prompts);
}

void Form2::setTitleBox(const QString& title)
{
    Text2->setText(title);
}

void Form2::setContentBox(const QString& text)
{
    setCoreText(*Text1, text);
}

void Form2::focusContentBox()
{
    activateWindow();
    Text1->setFocus(Qt::OtherFocusReason);
}

void Form2::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Form2::Command1_Click()
{
    hide();
    Q_EMIT selectionWanted();
}

void Form2::Command2_Click()
{
    services_.prompts.message(QStringList{
        QStringLiteral("Заготовка теста должна состоять из блоков текста"),
        QStringLiteral("Каждый блок должен состоять из 4-х строк"),
        QStringLiteral("Первая строка в блоке - ВОПРОС"),
        QStringLiteral("Вторая  - ПРАВИЛЬНЫЙ ОТВЕТ"),
        QStringLiteral("Третья и четвертая НЕВЕРНЫЕ ОТВЕТЫ"),
        QStringLiteral("Ввод каждой строки нужно закончить нажатием ENTER"),
    }
                                  .join(CrLf));
    focusContentBox();
}

void Form2::Command3_Click()
{
    Generate(services_.state, Text2->text(), [this] { ToMass(); },
             {services_.prompts, services_.viewer, services_.random});
}

void Form2::Command6_Click()
{
    services_.quit();
}

void Form2::Command8_Click()
{
    saveBlank(services_.state, Text2->text(), coreTextOf(*Text1), services_.prompts);
}

void Form2::Form_Unload()
{
    Q_EMIT unloaded();
}
