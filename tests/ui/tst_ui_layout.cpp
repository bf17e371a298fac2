// Every control of the three windows as the teacher sees it: kind, text,
// place and size, font asked for, colour and indent, one table per window, with
// a centred text's ink in the middle; the buttons' room for their captions; and
// the separator lines. Any change of a control's look fails here.

#include "ui/captionroomstyle.h"
#include "ui/linecontrol.h"
#include "windowtestbed.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

using Window = WindowTestbed::Window;

namespace {

// No font size of the control's own; it takes the window's or the toolkit's.
constexpr qreal Inherited = 0;
// QLabel's own default: the label works the indent out itself. Other controls have none.
constexpr int NoIndent = -1;

const QColor Navy(0x00, 0x00, 0x80);
const QColor Red(0xFF, 0x00, 0x00);
const QColor LineBlue(0x00, 0x00, 0xC0);
const QColor Grey(0x80, 0x80, 0x80);

QString textOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return box->toPlainText();
    return {};
}

bool centred(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return label && (label->alignment() & Qt::AlignHCenter);
}

int indentOf(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return label ? label->indent() : NoIndent;
}

// The columns of the control's place in the window that change when the
// control is drawn: its ink, whatever the background. False when it inks none.
bool inkColumns(QWidget* window, QWidget* control, int& first, int& last)
{
    const QImage drawn = window->grab(control->geometry()).toImage();
    control->hide();
    const QImage bare = window->grab(control->geometry()).toImage();
    control->show();
    first = drawn.width();
    last = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == bare.pixel(x, y))
                continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return last >= 0;
}

// A centred text is painted in the middle: the label's alignment is only what it
// was told, a label of its own may paint with other flags.
void verifyInkCentred(QWidget* window, QWidget* control)
{
    int first = 0;
    int last = 0;
    QVERIFY2(inkColumns(window, control, first, last), "nothing painted");
    const int leftMargin = first;
    const int rightMargin = control->width() - 1 - last;
    // Odd widths and the font's side bearings leave a pixel or two either way.
    QVERIFY2(std::abs(leftMargin - rightMargin) <= 2,
             qPrintable(u"the ink leaves %1 px on the left, %2 px on the right"_s.arg(leftMargin)
                            .arg(rightMargin)));
}

// What the control or its window asked for; empty when it is the toolkit's.
QString familyAskedFor(const QFont& font)
{
    return font.resolveMask() & (QFont::FamilyResolved | QFont::FamiliesResolved) ? font.family()
                                                                                  : QString();
}

int pixelsAskedFor(const QFont& font)
{
    return font.resolveMask() & QFont::SizeResolved ? font.pixelSize() : 0;
}

// The numbers from first on, count of them.
QList<int> run(int first, int count)
{
    QList<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

// Points are at 96 dots per inch, the way the controls were measured.
int pixelsOf(qreal points)
{
    return int(std::lround(points * 96 / 72));
}

void addControlColumns()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("indent");
}

struct Control {
    const char* objectName;
    const char* className;
    QString text;
    QRect rect;
    // Empty where the control asks for no font of its own. "= {}" here and below
    // keeps g++ from warning about the rows that leave the field out.
    QString family = {}; // NOLINT(readability-redundant-member-init)
    qreal points = Inherited;
    bool bold = false;
    bool italic = false;
    bool centred = false;
    // Invalid where the control keeps the palette's colour.
    QColor colour = {}; // NOLINT(readability-redundant-member-init)
    int indent = NoIndent;
};

void addRow(const Control& c)
{
    QTest::newRow(c.objectName) << QString::fromLatin1(c.objectName)
                                << QString::fromLatin1(c.className) << c.text << c.rect << c.family
                                << c.points << c.bold << c.italic << c.centred << c.colour
                                << c.indent;
}

const QString Arial = u"Arial"_s;
// MS Sans Serif is asked for by the face that draws it on this system.
const QString SansSerif = QStringLiteral(VOPRONIK_SANS_SERIF_FACE);
constexpr bool Bold = true;
constexpr bool Italic = true;
constexpr bool Centred = true;
// Letters that lean out of their cells on the left keep their edge inside the label.
constexpr int LeaningIndent = 1;

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowCaptionAndSize_data();
    void windowCaptionAndSize();
    void selectionWindowControls_data();
    void selectionWindowControls() { compareControl(Window::Selection); }
    void editingWindowControls_data();
    void editingWindowControls() { compareControl(Window::Editing); }
    void aboutWindowControls_data();
    void aboutWindowControls() { compareControl(Window::About); }
    void separatorLines_data();
    void separatorLines();
    void buttonsGiveTheirCaptionsTheWholeHeight_data();
    void buttonsGiveTheirCaptionsTheWholeHeight();
    void captionRoomOverWindowsStyle_data();
    void captionRoomOverWindowsStyle();

private:
    static void compareControl(Window window);
};

void LayoutTest::windowCaptionAndSize_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fixed");

    QTest::newRow("selection") << Window::Selection << u"  Выбор"_s << QSize(592, 453) << false;
    QTest::newRow("editing") << Window::Editing << u"  Правка-Ввод"_s << QSize(584, 459) << false;
    QTest::newRow("About") << Window::About << u"О программе"_s << QSize(382, 254) << true;
}

void LayoutTest::windowCaptionAndSize()
{
    QFETCH(Window, window);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(bool, fixed);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);

    QCOMPARE(shown->windowTitle(), caption);
    QCOMPARE(shown->size(), size);
    QCOMPARE(shown->minimumSize() == shown->maximumSize(), fixed);
}

void LayoutTest::selectionWindowControls_data()
{
    addControlColumns();
    addRow({"Label1",
            "QLabel",
            u"Вопроник"_s,
            {88, 8, 393, 41},
            Arial,
            24,
            Bold,
            false,
            Centred,
            Navy});
    addRow({"Command5", "QPushButton", {}, {536, 8, 41, 41}});
    addRow({"Label3",
            "QLabel",
            u"Выбери"_s,
            {16, 64, 105, 25},
            Arial,
            14.25,
            Bold,
            false,
            Centred,
            Red});
    addRow(
        {"Command2", "QPushButton", u"Проверить - Ввести"_s, {144, 64, 177, 33}, Arial, 12, Bold});
    addRow({"Command3", "QPushButton", u"Сгенерировать"_s, {336, 64, 145, 33}, Arial, 12, Bold});
    addRow({"Command6", "QPushButton", u"Выйти"_s, {496, 64, 81, 33}, Arial, 12, Bold});
    addRow({"File1", "FileList", {}, {16, 128, 169, 123}});
    addRow({"Command4", "QPushButton", u"Создать новый"_s, {408, 128, 169, 25}, Arial, 12, Bold});
    addRow({"Label2",
            "QLabel",
            u"Введи название теста"_s,
            {208, 136, 169, 17},
            SansSerif,
            9.75,
            false,
            Italic,
            false,
            {},
            LeaningIndent});
    addRow({"Text2",
            "QLineEdit",
            u"Проверка знаний по теме"_s,
            {208, 168, 369, 25},
            Arial,
            9.75,
            Bold});
    addRow({"Text1", "QPlainTextEdit", {}, {208, 216, 369, 217}, Arial, 9.75});
    addRow({"Dir1", "FolderList", {}, {16, 272, 169, 111}});
    addRow({"Drive1", "DriveList", {}, {16, 408, 169, 21}});
}

void LayoutTest::editingWindowControls_data()
{
    addControlColumns();
    addRow({"Label1",
            "BannerLabel",
            u"Вопроник"_s,
            {88, 0, 393, 33},
            Arial,
            24,
            Bold,
            false,
            Centred,
            Navy});
    addRow({"Command1", "QPushButton", u"Выбор"_s, {16, 56, 105, 33}, Arial, 12, Bold});
    addRow({"Label2",
            "QLabel",
            u"Проверь - Введи"_s,
            {136, 56, 177, 25},
            Arial,
            14.25,
            Bold,
            false,
            Centred,
            Red});
    addRow({"Command3", "QPushButton", u"Сгенерировать"_s, {328, 56, 145, 33}, Arial, 12, Bold});
    addRow({"Command6", "QPushButton", u"Выйти"_s, {488, 56, 81, 33}, Arial, 12, Bold});
    addRow({"Command2", "QPushButton", u"Подсказка"_s, {488, 112, 81, 33}, Arial, 9.75, Bold});
    addRow({"Label3", "QLabel", u"Тема теста"_s, {16, 128, 113, 17}, Arial, 9.75, Bold, Italic});
    // Opened by "Проверить - Ввести" before any file was clicked: the title box takes the
    // selection window's, the content box stays empty.
    addRow({"Text2",
            "QLineEdit",
            u"Проверка знаний по теме"_s,
            {16, 152, 553, 25},
            Arial,
            9.75,
            Bold});
    addRow({"Text1", "QPlainTextEdit", {}, {16, 200, 553, 249}, Arial, 12, Bold});
    addRow({"Command8", "QPushButton", u"Сохранить"_s, {496, 400, 73, 33}});
}

void LayoutTest::aboutWindowControls_data()
{
    addControlColumns();
    // Controls without a font of their own show the window's, the classic dialog font.
    addRow({"picIcon", "QLabel", {}, {16, 16, 36, 36}, SansSerif, 8, false, false, Centred});
    addRow({"m1",
            "QLabel",
            u"Вопроник"_s,
            {72, 16, 195, 32},
            SansSerif,
            12,
            Bold,
            false,
            false,
            Qt::black});
    addRow({"mVersion",
            "QLabel",
            u"Version 1.0"_s,
            {70, 52, 259, 15},
            SansSerif,
            8,
            false,
            false,
            false,
            {},
            LeaningIndent});
    addRow({"lblDescription",
            "QLabel",
            u"Программа предназначена для создания тестов в виде WEB-страниц."_s,
            {72, 75, 219, 46},
            SansSerif,
            8,
            false,
            false,
            false,
            Qt::black});
    addRow({"lblDisclaimer",
            "QLabel",
            u"Вопроник — генератор тестов"_s,
            {16, 168, 258, 15},
            SansSerif,
            8,
            false,
            false,
            Centred,
            Qt::black});
    addRow({"Label1",
            "QLabel",
            u"Распространяется свободно"_s,
            {24, 184, 257, 17},
            SansSerif,
            8,
            false,
            false,
            Centred});
    addRow({"Label2", "QLabel", u"Сделано на C++ и Qt"_s, {72, 200, 177, 17}, SansSerif, 8});
    addRow({"cmdOK", "QPushButton", u"OK"_s, {283, 192, 84, 23}, SansSerif, 8});
    addRow({"Label3",
            "QLabel",
            u"Страницы тестов открываются в любом браузере"_s,
            {16, 224, 265, 17},
            SansSerif,
            8});
}

void LayoutTest::compareControl(Window window)
{
    QFETCH(QString, objectName);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, centred);
    QFETCH(QColor, colour);
    QFETCH(int, indent);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    QWidget* control = ::control(shown, objectName);
    QVERIFY(control);

    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(textOf(control), text);
    QCOMPARE(control->geometry(), rect);
    const QFont font = control->font();
    QCOMPARE(familyAskedFor(font), family);
    QCOMPARE(pixelsAskedFor(font), points == Inherited ? 0 : pixelsOf(points));
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(::centred(control), centred);
    if (centred)
        verifyInkCentred(shown, control);
    QCOMPARE(indentOf(control), indent);
    const QPalette& own = control->palette();
    if (colour.isValid()) {
        QCOMPARE(own.color(QPalette::WindowText), colour);
    } else {
        const QPalette& windows = shown->palette();
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            QCOMPARE(own.color(role), windows.color(role));
    }
}

void LayoutTest::separatorLines_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QLine>("line");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("rowsShown"); // of its colour, across its middle

    QTest::newRow("selection Line1")
        << Window::Selection << u"Line1"_s << QLine(16, 112, 576, 112) << 3 << LineBlue << 3;
    QTest::newRow("editing Line1")
        << Window::Editing << u"Line1"_s << QLine(16, 104, 568, 104) << 3 << LineBlue << 3;
    QTest::newRow("editing Line4")
        << Window::Editing << u"Line4"_s << QLine(16, 184, 568, 184) << 3 << LineBlue << 3;
    // One row below the grey line, so that the white shows beneath it as an
    // etched line: the grey covers the white's upper row.
    QTest::newRow("About Line1(0)")
        << Window::About << u"Line1(0)"_s << QLine(7, 153, 377, 153) << 2 << QColor(Qt::white) << 1;
    QTest::newRow("About Line1(1)")
        << Window::About << u"Line1(1)"_s << QLine(6, 152, 377, 152) << 1 << Grey << 1;
}

void LayoutTest::separatorLines()
{
    QFETCH(Window, window);
    QFETCH(QString, objectName);
    QFETCH(QLine, line);
    QFETCH(int, width);
    QFETCH(QColor, colour);
    QFETCH(int, rowsShown);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    auto* separator = control<LineControl>(shown, objectName);
    QVERIFY(separator);

    // The control's own drawing, with nothing of the window over it: its
    // colour along the line from end to end, as thick as its pen.
    const QImage own = separator->grab().toImage();
    const QPoint at = separator->pos();
    QList<int> rowsInColour;
    for (int row = 0; row < own.height(); ++row) {
        if (own.pixelColor(line.center().x() - at.x(), row) == colour)
            rowsInColour.append(row + at.y());
    }
    QCOMPARE(rowsInColour, run(line.y1() - width / 2, width));
    QList<int> columnsInColour;
    for (int column = 0; column < own.width(); ++column) {
        if (own.pixelColor(column, line.y1() - at.y()) == colour)
            columnsInColour.append(column + at.x());
    }
    QCOMPARE(columnsInColour, run(line.x1(), line.x2() - line.x1()));

    // Drawn where it was placed: the line's middle row in its colour, nothing past its ends.
    const QImage drawn = shown->grab().toImage();
    const int y = line.y1();
    QCOMPARE(drawn.pixelColor(line.x1(), y), colour);
    QCOMPARE(drawn.pixelColor(line.center().x(), y), colour);
    QCOMPARE(drawn.pixelColor(line.x2() - 1, y), colour);
    QVERIFY(drawn.pixelColor(line.x1() - 1, y) != colour);
    QVERIFY(drawn.pixelColor(line.x2() + 1, y) != colour);
    // As thick as it was drawn: the pen is not clipped to a thinner strip.
    int rows = 0;
    for (int across = y - 2 * width; across <= y + 2 * width; ++across)
        rows += drawn.pixelColor(line.center().x(), across) == colour ? 1 : 0;
    QCOMPARE(rows, rowsShown);
}

void LayoutTest::buttonsGiveTheirCaptionsTheWholeHeight_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("selection") << Window::Selection;
    QTest::newRow("editing") << Window::Editing;
    QTest::newRow("About") << Window::About;
}

// Every button of the window, whatever the platform's style: the style is the
// caption-room one, and the caption's room runs from the top edge's pixel to
// the bottom edge's.
void LayoutTest::buttonsGiveTheirCaptionsTheWholeHeight()
{
    QFETCH(Window, window);
    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    const QList<QPushButton*> buttons = shown->findChildren<QPushButton*>();
    QVERIFY(!buttons.isEmpty());
    for (const QPushButton* button : buttons) {
        const QByteArray name = button->objectName().toLatin1();
        QVERIFY2(qobject_cast<const CaptionRoomStyle*>(button->style()), name.constData());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->autoDefault() || button->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        QVERIFY2(room.top() == 1 && room.bottom() == button->height() - 2,
                 qPrintable(u"%1: the caption's room runs from %2 to %3 of %4"_s.arg(
                     button->objectName(), QString::number(room.top()),
                     QString::number(room.bottom()), QString::number(button->height()))));
    }
}

void LayoutTest::captionRoomOverWindowsStyle_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("autoDefault");

    QTest::newRow("caption button") << QRect(0, 0, 169, 25) << false;
    QTest::newRow("default button") << QRect(0, 0, 84, 23) << true;
    QTest::newRow("away from the origin") << QRect(144, 64, 177, 33) << false;
}

// Windows' own style keeps a 2-pixel edge around the caption, as the teacher's
// computer draws it: the caption's room grows to the top and bottom pixel
// inside the edge, its sides and every other room are Windows' own.
void LayoutTest::captionRoomOverWindowsStyle()
{
    QFETCH(QRect, rect);
    QFETCH(bool, autoDefault);
    std::unique_ptr<QStyle> windows(QStyleFactory::create(u"Windows"_s));
    QVERIFY(windows);
    CaptionRoomStyle style(nullptr);
    style.setBaseStyle(QStyleFactory::create(u"Windows"_s));
    QStyleOptionButton option;
    option.rect = rect;
    option.text = u"Создать новый"_s;
    if (autoDefault)
        option.features |= QStyleOptionButton::AutoDefaultButton;

    const QRect own = windows->subElementRect(QStyle::SE_PushButtonContents, &option, nullptr);
    QVERIFY(own.top() >= rect.top() + 2);
    const QRect room = style.subElementRect(QStyle::SE_PushButtonContents, &option, nullptr);
    QCOMPARE(room.top(), rect.top() + 1);
    QCOMPARE(room.bottom(), rect.bottom() - 1);
    QCOMPARE(room.left(), own.left());
    QCOMPARE(room.right(), own.right());
    QCOMPARE(style.subElementRect(QStyle::SE_PushButtonFocusRect, &option, nullptr),
             windows->subElementRect(QStyle::SE_PushButtonFocusRect, &option, nullptr));
}

QTEST_MAIN(LayoutTest)
#include "tst_ui_layout.moc"
