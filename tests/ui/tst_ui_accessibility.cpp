// The three windows as a screen reader and the keyboard meet them: what Qt's
// accessibility interface says of every control (the names that AT-SPI and UI
// Automation pass on), where the focus starts, and the order Tab takes.

#include "ui/linecontrol.h"
#include "windowtestbed.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

using Window = WindowTestbed::Window;

namespace {

// Qt on Unix speaks a combo box by the entry shown; the name set goes to UI Automation.
#ifdef Q_OS_UNIX
constexpr bool ComboBoxSpeaksItsEntry = true;
#else
// Chooses the expectation for combo boxes in controlNamesAndRoles: when false, the interface
// itself must report the name that was set, as for other controls.
constexpr bool ComboBoxSpeaksItsEntry = false;
#endif

// Gives null when the interface stands for something other than a widget; qobject_cast accepts a
// null object as well.
QWidget* widgetOf(QAccessibleInterface* control)
{
    return qobject_cast<QWidget*>(control->object());
}

// Rows such as Form1 and frmAbout ask for the window itself, which is not among its own children,
// so its name is compared first. An unknown name gives null, which the callers check.
QAccessibleInterface* accessibleOf(QWidget* window, const QString& name)
{
    QWidget* widget = window->objectName() == name ? window : control(window, name);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The controls placed on the window itself, not their parts nor other windows.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    // Only direct children are wanted: a list or text box has inner widgets, such as its viewport,
    // that carry no name of their own.
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // A dialog created with this window as its parent is also a direct child, and isWindow()
        // tells it apart from a placed control.
        if (!child->isWindow())
            controls.append(child);
    }
    return controls;
}

// The objectName of the focused control after each key press, starting with
// the one focused before the first.
QStringList focusAfterPresses(int presses, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The first name is read before any key is sent, so a control must already have the focus when
    // this is called. The result holds one name more than the number of presses.
    QStringList names{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < presses; ++i) {
        // The focused widget is asked for anew on each turn, because the previous press has moved
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        names.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                 : u"(none)"_s);
    }
    return names;
}

} // namespace

// Most tests here are driven by tables: a row names a window, WindowTestbed::open shows it in a
// fresh testbed, and the test then questions its controls through QAccessible or by moving the
// focus.
class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlNamesAndRoles_data();
    void controlNamesAndRoles();
    void everyControlCanBeSpoken_data();
    void everyControlCanBeSpoken();
    void captionsLabelTheirBoxes_data();
    void captionsLabelTheirBoxes();
    void focusStartsWhereTheTeacherWorks_data();
    void focusStartsWhereTheTeacherWorks();
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
};

void AccessibilityTest::controlNamesAndRoles_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("description");

    // The tag joins the window and the objectName, as in "About Line1(0)", because names such as
    // Label1 occur in all three windows. A row without a description expects an empty one.
    const auto row = [](Window window, const QString& objectName, const QString& name,
                        QAccessible::Role role, const QString& description = {}) {
        const QString prefix = window == Window::Selection ? u"selection "_s
                               : window == Window::Editing ? u"editing "_s
                                                           : u"About "_s;
        QTest::newRow(qPrintable(prefix + objectName))
            << window << objectName << name << role << description;
    };

    const Window s = Window::Selection;
    // The two leading spaces are part of the expected window title, so the comparison fails if
    // they are trimmed.
    row(s, u"Form1"_s, u"  Выбор"_s, QAccessible::Client);
    row(s, u"Label1"_s, u"Вопроник"_s, QAccessible::StaticText);
    row(s, u"Command5"_s, u"О программе"_s, QAccessible::Button, u"Открывает окно «О программе»"_s);
    row(s, u"Label3"_s, u"Выбери"_s, QAccessible::StaticText);
    row(s, u"Command2"_s, u"Проверить - Ввести"_s, QAccessible::Button);
    row(s, u"Command3"_s, u"Сгенерировать"_s, QAccessible::Button);
    row(s, u"Command6"_s, u"Выйти"_s, QAccessible::Button);
    // Separator lines are expected to have no name, which is the one exception
    // everyControlCanBeSpoken allows.
    row(s, u"Line1"_s, QString(), QAccessible::Separator);
    row(s, u"File1"_s, u"Файлы"_s, QAccessible::List);
    row(s, u"Command4"_s, u"Создать новый"_s, QAccessible::Button);
    row(s, u"Label2"_s, u"Введи название теста"_s, QAccessible::StaticText);
    // The box is expected to speak the same words as its caption Label2; captionsLabelTheirBoxes
    // checks the relation between the two.
    row(s, u"Text2"_s, u"Введи название теста"_s, QAccessible::EditableText);
    row(s, u"Text1"_s, u"Текст заготовки"_s, QAccessible::EditableText,
        u"Просмотр выбранного файла; изменения здесь не используются"_s);
    row(s, u"Dir1"_s, u"Папки"_s, QAccessible::List);
    // The role in this row also selects the separate combo box branch in controlNamesAndRoles.
    row(s, u"Drive1"_s, u"Диски"_s, QAccessible::ComboBox,
        u"Диск, на котором ищутся файлы заготовок"_s);

    const Window e = Window::Editing;
    row(e, u"Form2"_s, u"  Правка-Ввод"_s, QAccessible::Client);
    row(e, u"Label1"_s, u"Вопроник"_s, QAccessible::StaticText);
    row(e, u"Command1"_s, u"Выбор"_s, QAccessible::Button);
    row(e, u"Label2"_s, u"Проверь - Введи"_s, QAccessible::StaticText);
    row(e, u"Command3"_s, u"Сгенерировать"_s, QAccessible::Button);
    row(e, u"Command6"_s, u"Выйти"_s, QAccessible::Button);
    row(e, u"Line1"_s, QString(), QAccessible::Separator);
    row(e, u"Command2"_s, u"Подсказка"_s, QAccessible::Button);
    row(e, u"Label3"_s, u"Тема теста"_s, QAccessible::StaticText);
    // As in the selection window, the title box takes its spoken name from the words of its
    // caption, here Label3.
    row(e, u"Text2"_s, u"Тема теста"_s, QAccessible::EditableText);
    row(e, u"Line4"_s, QString(), QAccessible::Separator);
    row(e, u"Text1"_s, u"Заготовка теста"_s, QAccessible::EditableText,
        u"Блоки по 4 строки: вопрос, верный ответ и два неверных"_s);
    row(e, u"Command8"_s, u"Сохранить"_s, QAccessible::Button);

    const Window a = Window::About;
    // The About window reports the Dialog role, while the other two windows report Client.
    row(a, u"frmAbout"_s, u"О программе"_s, QAccessible::Dialog);
    row(a, u"picIcon"_s, u"Значок программы"_s, QAccessible::Graphic);
    row(a, u"m1"_s, u"Вопроник"_s, QAccessible::StaticText);
    row(a, u"mVersion"_s, u"Version 1.0"_s, QAccessible::StaticText);
    row(a, u"lblDescription"_s,
        u"Программа предназначена для создания тестов в виде WEB-страниц."_s,
        QAccessible::StaticText);
    // The parentheses belong to the objectName; the etched separator is made of two line controls
    // that differ only in this index.
    row(a, u"Line1(0)"_s, QString(), QAccessible::Separator);
    row(a, u"Line1(1)"_s, QString(), QAccessible::Separator);
    row(a, u"lblDisclaimer"_s, u"Вопроник — генератор тестов"_s, QAccessible::StaticText);
    row(a, u"Label1"_s, u"Распространяется свободно"_s, QAccessible::StaticText);
    row(a, u"Label2"_s, u"Сделано на C++ и Qt"_s, QAccessible::StaticText);
    row(a, u"cmdOK"_s, u"OK"_s, QAccessible::Button);
    row(a, u"Label3"_s, u"Страницы тестов открываются в любом браузере"_s, QAccessible::StaticText);
}

void AccessibilityTest::controlNamesAndRoles()
{
    QFETCH(Window, window);
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, description);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    QAccessibleInterface* control = accessibleOf(shown, objectName);
    QVERIFY(control);

    QCOMPARE(control->role(), role);
    // Where the interface speaks the entry shown, its name cannot equal the expected one. The name
    // is then read from the widget's own property, and the interface is only required to give the
    // same text as name and as value.
    if (ComboBoxSpeaksItsEntry && role == QAccessible::ComboBox) {
        QCOMPARE(widgetOf(control)->accessibleName(), name);
        QCOMPARE(control->text(QAccessible::Name), control->text(QAccessible::Value));
    } else {
        QCOMPARE(control->text(QAccessible::Name), name);
    }
    // Compared for combo boxes too, since the exception above concerns the name alone.
    QCOMPARE(control->text(QAccessible::Description), description);
}

void AccessibilityTest::everyControlCanBeSpoken_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("selection") << Window::Selection;
    QTest::newRow("editing") << Window::Editing;
    QTest::newRow("About") << Window::About;
}

void AccessibilityTest::everyControlCanBeSpoken()
{
    QFETCH(Window, window);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);

    // A control added later without a name is caught here; only lines may go unnamed.
    const QList<QWidget*> controls = controlsOf(shown);
    // With an empty list the loop below would check nothing and the test would pass, so this
    // guards against a window that has lost its controls.
    QVERIFY(!controls.isEmpty());
    for (QWidget* widget : controls) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        // The objectName is printed on failure, because one data row covers a whole window and
        // would not show which control failed.
        QVERIFY2(control, qPrintable(widget->objectName()));
        // The type of the widget, not its name, decides the exemption, and a line must still
        // report itself as a separator.
        if (qobject_cast<LineControl*>(widget))
            QCOMPARE(control->role(), QAccessible::Separator);
        else
            QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
    }
}

void AccessibilityTest::captionsLabelTheirBoxes_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");
    // The About window has no row because none of its controls is a text box.
    QTest::newRow("selection title") << Window::Selection << u"Label2"_s << u"Text2"_s;
    QTest::newRow("editing title") << Window::Editing << u"Label3"_s << u"Text2"_s;
}

void AccessibilityTest::captionsLabelTheirBoxes()
{
    QFETCH(Window, window);
    QFETCH(QString, caption);
    QFETCH(QString, box);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    QAccessibleInterface* boxInterface = accessibleOf(shown, box);
    QVERIFY(boxInterface);

    // The relation lets a screen reader say the caption on entering the box.
    const auto labels = boxInterface->relations(QAccessible::Label);
    // Exactly one label is expected: none would leave the box without its caption, and two could
    // make it be announced twice.
    QCOMPARE(labels.size(), 1);
    // Each entry pairs an interface with the relation. Comparing the object behind it proves that
    // the label is this very caption and not another with the same text.
    QCOMPARE(labels.first().first->object(), control(shown, caption));
}

void AccessibilityTest::focusStartsWhereTheTeacherWorks_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("focused");
    QTest::newRow("selection: the file list") << Window::Selection << u"File1"_s;
    QTest::newRow("editing: the content box") << Window::Editing << u"Text1"_s;
    QTest::newRow("About: OK") << Window::About << u"cmdOK"_s;
}

void AccessibilityTest::focusStartsWhereTheTeacherWorks()
{
    QFETCH(Window, window);
    QFETCH(QString, focused);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    // A dialog counts as active with its parent before its own activation arrives.
    QTRY_COMPARE(QApplication::activeWindow(), shown);

    // Checked on its own first, because the following lines use the pointer.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // Text1 exists in both the selection and the editing window, so the objectName alone would not
    // prove that the focus is in the right one.
    QCOMPARE(QApplication::focusWidget()->window(), shown);
}

void AccessibilityTest::tabFollowsTheLayout_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("backwards"); // Shift+Tab
    // From the first focus, once round the window and back to it.
    QTest::addColumn<QStringList>("order");

    // The first and last names are the same: 11 names describe a round of 10 stops. A control that
    // takes the focus but is missing here shifts the names after it and fails the test.
    const QStringList selection{u"File1"_s,    u"Command4"_s, u"Text2"_s,    u"Text1"_s,
                                u"Dir1"_s,     u"Drive1"_s,   u"Command5"_s, u"Command2"_s,
                                u"Command3"_s, u"Command6"_s, u"File1"_s};
    const QStringList editing{u"Text1"_s,    u"Command8"_s, u"Command1"_s, u"Command3"_s,
                              u"Command6"_s, u"Command2"_s, u"Text2"_s,    u"Text1"_s};
    // OK is the only stop in the About window, so one press must bring the focus back to it.
    const QStringList about{u"cmdOK"_s, u"cmdOK"_s};
    // Works on a copy, so the forward order stays usable. As each list begins and ends with the
    // same control, its reverse is also a full round from that control: the editing order becomes
    // Text1, Text2, Command2 and so on, back to Text1.
    const auto reversed = [](QStringList order) {
        std::reverse(order.begin(), order.end());
        return order;
    };

    QTest::newRow("selection, Tab") << Window::Selection << false << selection;
    QTest::newRow("selection, Shift+Tab") << Window::Selection << true << reversed(selection);
    QTest::newRow("editing, Tab") << Window::Editing << false << editing;
    QTest::newRow("editing, Shift+Tab") << Window::Editing << true << reversed(editing);
    QTest::newRow("About, Tab") << Window::About << false << about;
    QTest::newRow("About, Shift+Tab") << Window::About << true << about;
}

void AccessibilityTest::tabFollowsTheLayout()
{
    QFETCH(Window, window);
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    // QApplication::focusWidget() follows the active window, so the presses must wait until this
    // window is active or they could start in another one.
    QTRY_COMPARE(QApplication::activeWindow(), shown);

    // One press fewer than there are names, since the first name is the focus before any press: 10
    // for the selection window, 7 for editing and 1 for About. Qt reports Shift+Tab as the key
    // Backtab with Shift held, so the backward run sends that.
    const QStringList focused =
        backwards ? focusAfterPresses(int(order.size()) - 1, Qt::Key_Backtab, Qt::ShiftModifier)
                  : focusAfterPresses(int(order.size()) - 1, Qt::Key_Tab, Qt::NoModifier);
    QCOMPARE(focused, order);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_ui_accessibility.moc"
