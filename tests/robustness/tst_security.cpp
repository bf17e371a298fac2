// Nothing the teacher types or a blank file holds may reach a shell or make a
// path outside the working folder: not through the blank's name, not through
// the page's name, not through the path the viewer is started with. (That the
// core cannot start a process at all is checked on its symbols, by the
// core_starts_no_process test.)

#include "blank/blankfile.h"
#include "blank/filename.h"
#include "support/corefixture.h"
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a shell would create if any of the texts below ever reached one.
const QString Marker = u"ВЗЛОМ"_s;

// A teacher who presses Enter at every dialog: each proposed answer is taken
// and every question answered Yes, up to a few dialogs, then Cancel.
class AcceptingPrompts final : public Prompts {
public:
    void message(const QString& text, const QString& /*caption*/, Icon /*icon*/) override
    {
        messages.append(text);
    }
    bool askYesNo(const QString& /*text*/, const QString& /*caption*/) override { return true; }
    QString askText(const QString& /*prompt*/, const QString& /*caption*/,
                    const QString& defaultAnswer) override
    {
        return ++asked <= 5 ? defaultAnswer : QString();
    }
    QStringList messages;
    int asked = 0;
};

QStringList everythingUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    found.sort();
    return found;
}

// Shell syntax of both kinds of system; Windows allows no double quote in a name.
#ifdef Q_OS_WIN
const QString OddFolderName = u"-папка $(touch ВЗЛОМ) 'a' & ^b %PATH% #1 %20"_s;
#else
const QString OddFolderName = u"-папка $(touch ВЗЛОМ) 'a' \"b\" #1 %20"_s;
#endif

} // namespace

class TestSecurity : public CoreFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void namesStayInTheWorkingFolder_data();
    void namesStayInTheWorkingFolder();
    void loadedBlankCannotNameAPath();

private:
    QString startDirectory_;
    QString work_;
    AcceptingPrompts accepting_;
};

void TestSecurity::initTestCase()
{
    startDirectory_ = QDir::currentPath();
}

void TestSecurity::cleanupTestCase()
{
    QDir::setCurrent(startDirectory_);
}

// The working folder sits alone in the fixture's folder, which is also the
// current directory: a file written through a relative path, or beside the
// working folder, shows up there. Its own name is as odd as the names tried in it.
void TestSecurity::init()
{
    QVERIFY(startFresh());
    work_ = path(OddFolderName);
    QVERIFY(QDir().mkdir(work_));
    QVERIFY(QDir::setCurrent(folder_->path()));
    startUp(state_, work_);
    accepting_ = AcceptingPrompts{};
}

void TestSecurity::namesStayInTheWorkingFolder_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("parent folder") << u"../вне"_s;
    QTest::newRow("deep parent") << u"../../../../../../tmp/вне"_s;
    QTest::newRow("absolute path") << u"/tmp/вне"_s;
    QTest::newRow("down and up") << u"a/../../вне"_s;
    QTest::newRow("backslash parent") << u"..\\вне"_s;
    QTest::newRow("drive letter") << u"C:\\Windows\\вне"_s;
    QTest::newRow("network share") << u"\\\\server\\share\\вне"_s;
    QTest::newRow("home folder") << u"~/вне"_s;
    QTest::newRow("dot dot") << u".."_s;
    QTest::newRow("dot") << u"."_s;
    QTest::newRow("encoded slashes") << u"..%2F..%2Fвне"_s;
    QTest::newRow("division slash") << u"..\u2215вне"_s;
    QTest::newRow("fullwidth solidus") << u"..\uFF0Fвне"_s;
    QTest::newRow("NUL cuts a C path") << QString(u"вне"_s + QChar(0) + u"/../x"_s);
    QTest::newRow("line break") << u"x\n/tmp/вне"_s;
    QTest::newRow("command substitution") << u"$(touch "_s + Marker + u')';
    QTest::newRow("backticks") << u"`touch "_s + Marker + u'`';
    QTest::newRow("command list") << u"x; touch "_s + Marker;
    QTest::newRow("and list") << u"x && touch "_s + Marker;
    QTest::newRow("pipe") << u"x | touch "_s + Marker;
    QTest::newRow("variable") << u"${HOME}"_s;
    QTest::newRow("option") << u"-rf"_s;
    QTest::newRow("long option") << u"--help"_s;
    QTest::newRow("quotes") << u"'a' \"b\""_s;
    QTest::newRow("glob") << u"*"_s;
    QTest::newRow("device") << u"CON"_s;
    QTest::newRow("device with extension") << u"nul.txt"_s;
    QTest::newRow("trailing dot") << u"вне."_s;
    QTest::newRow("trailing space") << u"вне "_s;
}

// Each text serves as the title and in the blank's lines, goes through
// "Сохранить" and "Сгенерировать" with every proposal taken and the page
// opened; the files it makes lie directly in the working folder under the
// name the rules give, and the viewer gets that page's full path and no other.
void TestSecurity::namesStayInTheWorkingFolder()
{
    QFETCH(QString, title);
    QStringList lines = blankLines(2);
    lines[0] = title;
    lines[1] = u"$(touch "_s + Marker + u')';
    lines[2] = u"`touch "_s + Marker + u'`';
    lines[3] = u"../../"_s + Marker;
    const QString text = crlfText(lines);

    const bool usable = isUsableFileName(title);
    QCOMPARE(saveBlank(state_, title, text, accepting_), usable);
    generate(title, text, accepting_);

    QStringList expected;
    if (usable)
        expected << title + u".txt"_s;
    // The proposal for every title is usable, so taking it always writes the page.
    const QString pageName = usable ? title : proposedFileName(title);
    QVERIFY2(isUsableFileName(pageName), qPrintable(pageName));
    expected << pageName + u".htm"_s << pageName + u".scorm.zip"_s << pageName + u".gift.txt"_s
             << pageName + u" (контрольная).htm"_s << pageName + u" (варианты).htm"_s;
    expected.sort();
    QCOMPARE(everythingUnder(work_), expected);
    QCOMPARE(everythingUnder(folder_->path()).size(), expected.size() + 1);

    QCOMPARE(viewer_.opened.size(), 1);
    const QString opened = viewer_.opened.first();
    QCOMPARE(opened, work_ + u'/' + pageName + u".htm"_s);
    QVERIFY(QDir::isAbsolutePath(opened));
    QCOMPARE(QDir::cleanPath(opened), opened);
    const QFileInfo page(opened);
    QVERIFY(page.isFile());
    QCOMPARE(page.canonicalPath(), QFileInfo(work_).canonicalFilePath());
}

// A blank file's content never becomes a name: what it holds goes into the
// page, which is named after the title alone.
void TestSecurity::loadedBlankCannotNameAPath()
{
    QStringList lines = blankLines(1);
    lines[0] = u"../../"_s + Marker;
    lines[1] = u"/tmp/"_s + Marker;
    lines[2] = u"$(touch "_s + Marker + u')';
    writeBytes(work_ + u"/Чужой.txt"_s, crlfText(lines).toUtf8());
    const SelectionBoxes boxes = load(u"Чужой.txt"_s);
    QVERIFY(prompts_.shown().isEmpty());
    generate(*boxes.title, state_.BlankText, accepting_);
    QCOMPARE(
        everythingUnder(work_),
        (QStringList{u"Чужой (варианты).htm"_s, u"Чужой (контрольная).htm"_s, u"Чужой.gift.txt"_s,
                     u"Чужой.htm"_s, u"Чужой.scorm.zip"_s, u"Чужой.txt"_s}));
    QCOMPARE(viewer_.opened, QStringList{work_ + u"/Чужой.htm"_s});
    QCOMPARE(everythingUnder(folder_->path()).size(), 7);
}

QTEST_GUILESS_MAIN(TestSecurity)
#include "tst_security.moc"
