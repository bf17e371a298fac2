// The About window from the selection window's picture button, and the one
// program icon that all windows show.

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/frmabout.h"
#include "ui/look.h"
#include "windowtestbed.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// QImage counts two images of different formats as unequal, so both overloads convert to ARGB32
// before a comparison. The icon is asked for at 32 by 32, the size of the resource it is compared
// with.
QImage pixels(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each test makes its own WindowTestbed, so no open window or quit count carries over from one
// test or data row to the next.
class AboutWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithoutBlocking();
    void closesAndComesBackAfresh_data();
    void closesAndComesBackAfresh();
    void secondClickKeepsOneWindow();
    void oneIconEverywhere();
};

void AboutWindowTest::opensWithoutBlocking()
{
    WindowTestbed bed;
    QVERIFY(bed.start());
    Form1& window = bed.selection();

    QVERIFY(bed.click(&window, u"Command5"_s));

    // The lookup finds the About window only while it is a QObject child of the selection window,
    // so its parent matters here.
    auto* about = window.findChild<frmAbout*>();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QVERIFY(!about->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(about->windowTitle(), u"О программе"_s);
    QCOMPARE(control<QLabel>(about, u"m1"_s)->text(), u"Вопроник"_s);
    QCOMPARE(about->size(), QSize(382, 254));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(
        !(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // The selection window goes on working while the About window is open.
    control<QLineEdit>(&window, u"Text2"_s)->setText(u"Физика"_s);
    QVERIFY(bed.click(&window, u"Command4"_s));
    QVERIFY(bed.editing());
    QVERIFY(bed.editing()->isVisible());
}

void AboutWindowTest::closesAndComesBackAfresh_data()
{
    QTest::addColumn<int>("key"); // 0 clicks OK with the mouse
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void AboutWindowTest::closesAndComesBackAfresh()
{
    QFETCH(int, key);

    WindowTestbed bed;
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    QVERIFY(bed.click(&window, u"Command5"_s));
    // QPointer turns null when the window is destroyed, which lets the test tell a deleted window
    // from a hidden one.
    QPointer<frmAbout> about = window.findChild<frmAbout*>();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));

    if (key == 0)
        QVERIFY(bed.click(about, u"cmdOK"_s));
    else
        QTest::keyClick(about, Qt::Key(key));

    // Right after the click or key the window may be hidden but not yet deleted, so either state
    // passes here. The next check runs the event loop until the deletion has happened.
    QVERIFY(!about || !about->isVisible());
    QTRY_VERIFY(about.isNull());
    QVERIFY(window.isVisible());
    // Closing the About window must not end the program.
    QCOMPARE(bed.quits, 0);

    QVERIFY(bed.click(&window, u"Command5"_s));
    auto* again = window.findChild<frmAbout*>();
    QVERIFY(again);
    QVERIFY(again->isVisible());
    QCOMPARE(control<QLabel>(again, u"m1"_s)->text(), u"Вопроник"_s);
}

void AboutWindowTest::secondClickKeepsOneWindow()
{
    WindowTestbed bed;
    QVERIFY(bed.start());
    Form1& window = bed.selection();

    QVERIFY(bed.click(&window, u"Command5"_s));
    QVERIFY(bed.click(&window, u"Command5"_s));

    // The count covers hidden windows too, so a second one fails the test even if it is never
    // shown.
    QCOMPARE(window.findChildren<frmAbout*>().size(), 1);
    QVERIFY(window.findChild<frmAbout*>()->isVisible());
}

void AboutWindowTest::oneIconEverywhere()
{
    const QImage icon(u":/icons/vopronik.png"_s);
    QCOMPARE(icon.size(), QSize(32, 32));
    // QRgb includes alpha, so the same shade at two opacities counts as two colours towards the
    // limit of 16.
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    }
    QVERIFY(colours.size() <= 16);
    const QImage expected = icon.convertToFormat(QImage::Format_ARGB32);

    WindowTestbed bed;
    QVERIFY(bed.start());
    Form1& window = bed.selection();
    QVERIFY(bed.click(&window, u"Command5"_s));
    auto* about = window.findChild<frmAbout*>();
    QVERIFY(about);
    // The editing window is opened with the About window still up, so that the icons of all three
    // can be compared in one run.
    QVERIFY(bed.click(&window, u"Command3"_s));
    QVERIFY(bed.editing());

    QCOMPARE(pixels(window.windowIcon()), expected);
    QCOMPARE(pixels(bed.editing()->windowIcon()), expected);
    QCOMPARE(pixels(about->windowIcon()), expected);
    QCOMPARE(pixels(control<QPushButton>(&window, u"Command5"_s)->icon()), expected);
    QCOMPARE(pixels(control<QLabel>(about, u"picIcon"_s)->pixmap()), expected);
}

QTEST_MAIN(AboutWindowTest)
#include "tst_ui_aboutwindow.moc"
