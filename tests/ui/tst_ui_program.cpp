// The windows over the services the program itself starts with, not the
// testbed's fakes: «Выйти» on either window ends the event loop.

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/programservices.h"
#include "windowtestbed.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// An exit code no quit gives: the loop was ended by the watchdog.
constexpr int NotQuit = 99;

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quitEndsTheEventLoop_data();
    void quitEndsTheEventLoop();
};

void ProgramTest::quitEndsTheEventLoop_data()
{
    QTest::addColumn<bool>("fromEditingWindow");
    QTest::newRow("selection window") << false;
    QTest::newRow("editing window") << true;
}

void ProgramTest::quitEndsTheEventLoop()
{
    QFETCH(bool, fromEditingWindow);

    WindowTestbed bed; // only for its temporary folder and its clicks
    ProgramServices program;
    Form1 selection(program.services());
    selection.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selection));
    QWidget* window = &selection;
    if (fromEditingWindow) {
        // A title of its own, so no reminder box waits for an answer.
        control<QLineEdit>(&selection, u"Text2"_s)->setText(u"Физика"_s);
        QVERIFY(bed.click(&selection, u"Command4"_s));
        window = bed.editing();
        QVERIFY(window);
    }

    bool clicked = false;
    QTimer::singleShot(0, window, [&] { clicked = bed.click(window, u"Command6"_s); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog,
                     [] { QCoreApplication::exit(NotQuit); });
    watchdog.start(10000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(clicked);
}

QTEST_MAIN(ProgramTest)
#include "tst_ui_program.moc"
