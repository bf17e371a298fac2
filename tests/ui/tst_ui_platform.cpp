// The pieces that meet the platform: the real dialogs with Qt's Russian
// buttons and the window they stand over, the text boxes' line ends, and the
// browser start.

#include "ui/boxtext.h"
#include "ui/browserviewer.h"
#include "ui/dialogprompts.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/frmabout.h"
#include "ui/russiantranslation.h"
#include "windowtestbed.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#ifdef Q_OS_WIN
#include "ui/browserviewer_windows.h"
#endif

using namespace Qt::StringLiterals;

namespace {

// Runs act on the next modal dialog as soon as it is up; a dialog of another
// kind is closed, so the call that showed it returns and the test fails.
template <typename Dialog> void whenModal(const std::function<void(Dialog*)>& act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        if (auto* dialog = qobject_cast<Dialog*>(modal))
            act(dialog);
        else
            modal->close();
    });
    poll->start();
}

QString buttonText(const QAbstractButton* button)
{
    return button ? button->text().remove(u'&') : QString();
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void messageBox_data();
    void messageBox();
    void yesNo_data();
    void yesNo();
    void inputDialog_data();
    void inputDialog();
    void boxOverTheEditingWindow_data();
    void boxOverTheEditingWindow();
    void textBoxKeepsTheText_data();
    void textBoxKeepsTheText();
    void typedLineBreaksBecomeCrLf_data();
    void typedLineBreaksBecomeCrLf();
    void viewerOpensTheFileInTheBrowser_data();
    void viewerOpensTheFileInTheBrowser();
};

void PlatformTest::initTestCase()
{
    QVERIFY(installRussianTranslation(*QCoreApplication::instance()));
}

void PlatformTest::messageBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("information");
    QTest::addColumn<QString>("titleShown");
    QTest::addColumn<QString>("textShown");

    QTest::newRow("no caption of its own")
        << u"Готово"_s << QString() << false << u"Вопроник"_s << u"Готово"_s;
    QTest::newRow("error report") << u"Файл или каталог не существует"_s << u"Error"_s << true
                                  << u"Error"_s << u"Файл или каталог не существует"_s;
    QTest::newRow("lines joined by CR LF")
        << u"Первая\r\nВторая"_s << QString() << false << u"Вопроник"_s << u"Первая\nВторая"_s;
    QTest::newRow("angle brackets stay text")
        << u"символы < > | и <b>не жирный</b>"_s << QString() << false << u"Вопроник"_s
        << u"символы < > | и <b>не жирный</b>"_s;
}

void PlatformTest::messageBox()
{
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(bool, information);
    QFETCH(QString, titleShown);
    QFETCH(QString, textShown);

    QString title;
    QString shown;
    QMessageBox::Icon icon = QMessageBox::Question;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        shown = box->text();
        icon = box->icon();
        format = box->textFormat();
        for (QAbstractButton* button : box->buttons())
            buttons << buttonText(button);
        box->button(QMessageBox::Ok)->click();
    });

    DialogPrompts prompts;
    prompts.message(text, caption, information ? Prompts::Icon::Information : Prompts::Icon::None);

    QCOMPARE(title, titleShown);
    QCOMPARE(shown, textShown);
    QCOMPARE(icon, information ? QMessageBox::Information : QMessageBox::NoIcon);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons.size(), 1);
}

void PlatformTest::yesNo_data()
{
    QTest::addColumn<int>("press"); // a standard button, or a key
    QTest::addColumn<bool>("answer");

    QTest::newRow("Да") << int(QMessageBox::Yes) << true;
    QTest::newRow("Нет") << int(QMessageBox::No) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    // «Да» is the default: Enter at «Просматривать будем?» opens the page.
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
}

void PlatformTest::yesNo()
{
    QFETCH(int, press);
    QFETCH(bool, answer);

    QString title;
    QString yes;
    QString no;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        yes = buttonText(box->button(QMessageBox::Yes));
        no = buttonText(box->button(QMessageBox::No));
        if (press == Qt::Key_Escape || press == Qt::Key_Return)
            QTest::keyClick(box, Qt::Key(press));
        else
            box->button(QMessageBox::StandardButton(press))->click();
    });

    DialogPrompts prompts;
    const bool result = prompts.askYesNo(u"Просматривать будем?"_s, u"Генерация выполнена"_s);

    QCOMPARE(result, answer);
    QCOMPARE(title, u"Генерация выполнена"_s);
    QCOMPARE(yes, u"Да"_s);
    QCOMPARE(no, u"Нет"_s);
}

void PlatformTest::inputDialog_data()
{
    QTest::addColumn<QString>("typed"); // empty keeps the default
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");

    QTest::newRow("typed") << u"7"_s << true << u"7"_s;
    QTest::newRow("default kept") << QString() << true << u"3"_s;
    QTest::newRow("cancelled") << u"7"_s << false << QString();
}

void PlatformTest::inputDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, answer);

    QString title;
    QString label;
    QString cancel;
    whenModal<QInputDialog>([&](QInputDialog* dialog) {
        title = dialog->windowTitle();
        label = dialog->labelText();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        cancel = buttonText(buttons->button(QDialogButtonBox::Cancel));
        if (!typed.isEmpty()) {
            auto* edit = dialog->findChild<QLineEdit*>();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });

    DialogPrompts prompts;
    const QString result = prompts.askText(u"Уточните количество вопросов теста.\r\nИз за лишних"_s,
                                           u"Проверь количество вопросов теста"_s, u"3"_s);

    QCOMPARE(result, answer);
    QCOMPARE(title, u"Проверь количество вопросов теста"_s);
    QCOMPARE(label, u"Уточните количество вопросов теста.\nИз за лишних"_s);
    QCOMPARE(cancel, u"Отмена"_s);
}

void PlatformTest::boxOverTheEditingWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("aboutOpen");

    // Nothing loaded warns of 0 lines; the title left as it is reminds to name the test.
    QTest::newRow("Проверить - Ввести") << u"Command2"_s << false;
    QTest::newRow("Проверить - Ввести, About open") << u"Command2"_s << true;
    QTest::newRow("Создать новый") << u"Command4"_s << false;
    QTest::newRow("Создать новый, About open") << u"Command4"_s << true;
}

// The selection window hides and the editing window is only just shown when
// the box comes up; whatever else is open, the box belongs to the editing window.
void PlatformTest::boxOverTheEditingWindow()
{
    QFETCH(QString, button);
    QFETCH(bool, aboutOpen);

    WindowTestbed bed;
    DialogPrompts prompts;
    Services services{bed.state, prompts, bed.viewer, bed.random, [] {}};
    Form1 selection(services);
    selection.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selection));
    if (aboutOpen) {
        QVERIFY(bed.click(&selection, u"Command5"_s));
        auto* about = selection.findChild<frmAbout*>();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
    }

    QPointer<QWidget> owner;
    bool shown = false;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        shown = true;
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(bed.click(&selection, button));

    QVERIFY(shown);
    QVERIFY(bed.editing());
    QCOMPARE(owner.data(), bed.editing());
}

void PlatformTest::textBoxKeepsTheText_data()
{
    QTest::addColumn<QString>("coreText");

    QTest::newRow("lines") << u"Вопрос\r\nОтвет\r\n"_s;
    QTest::newRow("empty lines") << u"\r\n\r\nВопрос\r\n\r\n"_s;
    QTest::newRow("last line not ended") << u"Вопрос\r\nОтвет"_s;
    QTest::newRow("no-break space") << u"10\u00A0км\r\n"_s;
    QTest::newRow("empty") << QString();
}

void PlatformTest::textBoxKeepsTheText()
{
    QFETCH(QString, coreText);

    QPlainTextEdit box;
    setCoreText(box, coreText);

    QCOMPARE(coreTextOf(box), coreText);
    QVERIFY(!box.toPlainText().contains(u'\r'));
}

void PlatformTest::typedLineBreaksBecomeCrLf_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::NoModifier);
    QTest::newRow("Shift+Enter") << int(Qt::ShiftModifier);
}

void PlatformTest::typedLineBreaksBecomeCrLf()
{
    QFETCH(int, modifiers);

    QPlainTextEdit box;
    QTest::keyClicks(&box, u"one"_s);
    QTest::keyClick(&box, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QTest::keyClicks(&box, u"two"_s);

    QCOMPARE(coreTextOf(box), u"one\r\ntwo"_s);
}

void PlatformTest::viewerOpensTheFileInTheBrowser_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces and a hash") << u"Физика 9 класс#1.htm"_s;
    QTest::newRow("percent and query") << u"50% верно?x=1.htm"_s;
    QTest::newRow("shell syntax") << u"$(rm -rf ~); `id` & echo ' \"a\".htm"_s;
    QTest::newRow("leading dash") << u"--help.htm"_s;
    QTest::newRow("URL look-alike") << u"http:..example.org.htm"_s;
}

// The page reaches the browser as one file URL of exactly that path, never
// through a command line that could split or run it.
void PlatformTest::viewerOpensTheFileInTheBrowser()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString page = dir.filePath(name);
#ifdef Q_OS_WIN
    // Explorer from the Windows folder itself, with the native path as its one argument.
    const ViewerCommand command = explorerCommand(page);
    const QString explorer = qEnvironmentVariable("SystemRoot") + u"\\explorer.exe"_s;
    QCOMPARE(command.program.toLower(), explorer.toLower());
    QVERIFY(QFileInfo(command.program).isAbsolute());
    QVERIFY(QFileInfo::exists(command.program));
    QCOMPARE(command.arguments, QStringList{QDir::toNativeSeparators(page)});
#else
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(u"file"_s, &recorder, "open");

    const bool started = BrowserViewer().open(page);
    QDesktopServices::unsetUrlHandler(u"file"_s);

    QVERIFY(started);
    QCOMPARE(recorder.urls.size(), 1);
    QVERIFY(recorder.urls.first().isLocalFile());
    QCOMPARE(recorder.urls.first().toLocalFile(), page);
#endif
}

QTEST_MAIN(PlatformTest)
#include "tst_ui_platform.moc"
