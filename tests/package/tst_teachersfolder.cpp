// A start from the desktop menu works in «Вопроник» inside the documents
// folder: made on the first start with the examples copied in; afterwards the
// folder is the teacher's, and nothing kept there is replaced or brought back.

#include "app/teachersfolder.h"
#include "support/filesizelimit.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

const QString Examples = QStringLiteral(VOPRONIK_EXAMPLES);

// A file that cannot be opened reads as empty, so a missing copy shows up as a difference from an
// example that has text.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the whole of bytes was accepted; a file already there is emptied first.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sorted by name, as are the folder listings it is compared with, so equal lists mean equal sets
// of files.
QStringList exampleNames()
{
    return QDir(Examples).entryList(QDir::Files, QDir::Name);
}

// Each example named is in the folder with the bytes of examples/.
void verifyExamplesCopied(const QDir& folder, const QStringList& names = exampleNames())
{
    // A failing QCOMPARE leaves this helper but not the test that called it; the test is still
    // marked as failed.
    for (const QString& name : names)
        QCOMPARE(contents(folder.filePath(name)), contents(QDir(Examples).filePath(name)));
}

} // namespace

// The tests build their folders inside temporary ones, so the teacher's real documents stay out of
// reach. The last one also changes the environment and the current folder of the whole process,
// and puts the current folder back itself.
class TestTeachersFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstStartMakesTheFolderWithTheExamples();
    void aTeachersFolderIsLeftAsItIs_data();
    void aTeachersFolderIsLeftAsItIs();
    void aFileInTheFoldersPlaceIsLeftAlone();
    void aFullDiskLeavesNoCutOffExample_data();
    void aFullDiskLeavesNoCutOffExample();
    void menuStartWorksInTheDocumentsFolder_data();
    void menuStartWorksInTheDocumentsFolder();
};

void TestTeachersFolder::initTestCase()
{
    // Guards the other tests: with an empty or misplaced examples folder, comparing no names with
    // no files would pass without showing anything.
    QCOMPARE(exampleNames().size(), 3);
}

void TestTeachersFolder::firstStartMakesTheFolderWithTheExamples()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The documents folder itself may be missing too.
    const QDir folder(home.filePath(u"Документы/Вопроник"_s));
    ScriptedPrompts prompts;
    // Two levels are missing here, so the call has to make the parent folder as well.
    QVERIFY(prepareTeachersFolder(folder.path(), Examples, prompts));
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name), exampleNames());
    verifyExamplesCopied(folder);
    QCOMPARE(prompts.texts(), QStringList());
}

void TestTeachersFolder::aTeachersFolderIsLeftAsItIs_data()
{
    QTest::addColumn<bool>("startedBefore");
    QTest::addColumn<QString>("changed"); // written with the teacher's text
    QTest::addColumn<QString>("deleted");

    QTest::newRow("an example changed, another deleted since the first start")
        << true << u"Таблица умножения.txt"_s << u"География России.txt"_s;
    // No example is deleted in this row. The folder exists before the first call, which must then
    // add none of the other examples either.
    QTest::newRow("a folder the teacher made, holding a blank named like an example")
        << false << u"Таблица умножения.txt"_s << QString();
}

void TestTeachersFolder::aTeachersFolderIsLeftAsItIs()
{
    QFETCH(bool, startedBefore);
    QFETCH(QString, changed);
    QFETCH(QString, deleted);
    QTemporaryDir documents;
    QVERIFY(documents.isValid());
    const QDir folder(documents.filePath(u"Вопроник"_s));
    ScriptedPrompts prompts;
    if (startedBefore)
        QVERIFY(prepareTeachersFolder(folder.path(), Examples, prompts));
    else
        QVERIFY(QDir().mkpath(folder.path()));
    // These bytes differ from the example whose name they take, so a copy made over the teacher's
    // file would show.
    const QByteArray teachersText = "Мой вопрос?\r\nМой ответ\r\nНет\r\nТоже нет\r\n";
    QVERIFY(write(folder.filePath(changed), teachersText));
    if (!deleted.isEmpty())
        QVERIFY(QFile::remove(folder.filePath(deleted)));
    // Listed after the deletion, so an example brought back makes the later list longer than this
    // one.
    const QStringList before = folder.entryList(QDir::Files, QDir::Name);

    QVERIFY(prepareTeachersFolder(folder.path(), Examples, prompts));

    QCOMPARE(folder.entryList(QDir::Files, QDir::Name), before);
    QCOMPARE(contents(folder.filePath(changed)), teachersText);
}

void TestTeachersFolder::aFileInTheFoldersPlaceIsLeftAlone()
{
    QTemporaryDir documents;
    const QString path = documents.filePath(u"Вопроник"_s);
    QVERIFY(write(path, "not a folder"));
    ScriptedPrompts prompts;
    // A plain file in the way is refused with false, and its bytes stay.
    QVERIFY(!prepareTeachersFolder(path, Examples, prompts));
    QCOMPARE(contents(path), QByteArray("not a folder"));
}

void TestTeachersFolder::aFullDiskLeavesNoCutOffExample_data()
{
    QTest::addColumn<int>("limit"); // bytes a file may have
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<QString>("reported"); // the first example refused

    // This example is larger than 500 bytes and also comes first by name. At a limit of 100 all
    // three are refused and at 500 this one alone, so both rows report the same file.
    const QString geography = u"География России.txt"_s;
    QTest::newRow("no example fits") << 100 << QStringList() << geography;
    QTest::newRow("the two smaller fit")
        << 500 << QStringList{u"Степени и формулы.txt"_s, u"Таблица умножения.txt"_s} << geography;
    QTest::newRow("every example fits") << 1000 << exampleNames() << QString();
}

// A write the disk cuts short leaves no example behind with half a question,
// and the teacher is told once, with the file and the system's reason.
void TestTeachersFolder::aFullDiskLeavesNoCutOffExample()
{
    QFETCH(int, limit);
    QFETCH(QStringList, copied);
    QFETCH(QString, reported);
    if (!FileSizeLimit::Available)
        QSKIP("this system has no file size limit for a process");
    QTemporaryDir documents;
    QVERIFY(documents.isValid());
    const QDir folder(documents.filePath(u"Вопроник"_s));
    ScriptedPrompts prompts;
    bool prepared = false;
    {
        // The inner block ends the limit right after the call, before the checks read the folder
        // and the test writes its results.
        FileSizeLimit fileSize(limit);
        prepared = prepareTeachersFolder(folder.path(), Examples, prompts);
    }

    // An example that could not be written does not fail the preparation: the folder is still
    // usable.
    QVERIFY(prepared);
    // Hidden files are listed too, so a partly written file left under a dot name would count as
    // an extra entry.
    const QStringList present = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    verifyExamplesCopied(folder, present);
    QCOMPARE(present, copied);
    if (reported.isEmpty()) {
        QCOMPARE(prompts.texts(), QStringList());
        return;
    }
    // One message even in the row where three examples are refused.
    QCOMPARE(prompts.shown().size(), 1);
    const ScriptedPrompts::Shown& report = prompts.shown().first();
    QCOMPARE(report.caption, u"Error"_s);
    QCOMPARE(report.icon, Prompts::Icon::Information);
    // EFBIG is the error a write gets at the file size limit, so the expected reason is built from
    // it and follows the system's own wording.
    QCOMPARE(report.text, u"Пример не записан: "_s +
                              QDir::toNativeSeparators(folder.filePath(reported)) + u"\r\n"_s +
                              qt_error_string(EFBIG));
}

void TestTeachersFolder::menuStartWorksInTheDocumentsFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inDocuments");

    QTest::newRow("desktop menu") << QStringList{u"vopronik"_s, DocumentsOption} << true;
    QTest::newRow("terminal") << QStringList{u"vopronik"_s} << false;
}

// The documents folder named as in a Russian desktop, through the XDG user dirs;
// the examples come from those built into the program.
void TestTeachersFolder::menuStartWorksInTheDocumentsFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inDocuments);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(u".config"_s);
    QVERIFY(QDir().mkpath(config));
    QVERIFY(write(config + u"/user-dirs.dirs"_s,
                  QByteArrayLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n")));
    // Qt finds the documents folder through XDG_CONFIG_HOME and expands $HOME in user-dirs.dirs,
    // so both must point into the temporary home before the path is asked for. They stay set after
    // the test, and each row sets them again.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString started = QDir::currentPath();
    const QString expected = home.filePath(u"Документы/Вопроник"_s);

    // Checked in the terminal row as well, which shows that the arguments, not the path, decide
    // whether the folder is entered.
    QCOMPARE(teachersFolderPath(), expected);
    ScriptedPrompts prompts;
    enterTeachersFolderIfAsked(arguments, prompts);

    const QString current = QDir::currentPath();
    // Goes back before any check can end the test early. Otherwise the process would stay in a
    // folder that is about to be removed, and the next row would start from there.
    QVERIFY(QDir::setCurrent(started));
    if (!inDocuments) {
        QCOMPARE(current, started);
        // A start without the option must not even make the folder.
        QVERIFY(!QFileInfo::exists(expected));
        return;
    }
    // The current folder is reported with symbolic links resolved, while the temporary path may
    // lead through one, so the expected path is resolved too.
    QCOMPARE(current, QFileInfo(expected).canonicalFilePath());
    verifyExamplesCopied(QDir(expected));
    QCOMPARE(prompts.texts(), QStringList());
}

QTEST_GUILESS_MAIN(TestTeachersFolder)
#include "tst_teachersfolder.moc"
