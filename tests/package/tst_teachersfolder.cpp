// A start from the desktop menu works in «Вопроник» inside the documents
// folder: made on the first start, the examples copied in, and nothing the
// teacher keeps there is ever replaced.

#include "app/teachersfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Examples = QStringLiteral(VOPRONIK_EXAMPLES);

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList exampleNames()
{
    return QDir(Examples).entryList(QDir::Files, QDir::Name);
}

// Each example is in the folder with the bytes of examples/, except the names left out.
void verifyExamplesCopied(const QDir& folder, const QStringList& except = {})
{
    for (const QString& name : exampleNames()) {
        if (!except.contains(name))
            QCOMPARE(contents(folder.filePath(name)), contents(QDir(Examples).filePath(name)));
    }
}

} // namespace

class TestTeachersFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void examplesNeverReplaceATeachersFile_data();
    void examplesNeverReplaceATeachersFile();
    void aFileInTheFoldersPlaceIsLeftAlone();
    void menuStartWorksInTheDocumentsFolder_data();
    void menuStartWorksInTheDocumentsFolder();
};

void TestTeachersFolder::initTestCase()
{
    QCOMPARE(exampleNames().size(), 3);
}

void TestTeachersFolder::examplesNeverReplaceATeachersFile_data()
{
    QTest::addColumn<QString>("teachersName");
    QTest::addColumn<bool>("asLink"); // a link to a file that does not exist

    QTest::newRow("first start, no folder yet") << QString() << false;
    QTest::newRow("the teacher changed an example") << u"Таблица умножения.txt"_s << false;
    QTest::newRow("the teacher's own blank") << u"Физика.txt"_s << false;
    QTest::newRow("a dangling link named like an example") << u"География России.txt"_s << true;
}

void TestTeachersFolder::examplesNeverReplaceATeachersFile()
{
    QFETCH(QString, teachersName);
    QFETCH(bool, asLink);
    QTemporaryDir documents;
    QVERIFY(documents.isValid());
    const QDir folder(documents.filePath(u"Вопроник"_s));
    const QByteArray teachersText = "Мой вопрос?\r\nМой ответ\r\nНет\r\nТоже нет\r\n";
    const QString linkTarget = documents.filePath(u"elsewhere.txt"_s);
    if (!teachersName.isEmpty()) {
        QVERIFY(QDir().mkpath(folder.path()));
        const QString path = folder.filePath(teachersName);
        QVERIFY(asLink ? QFile::link(linkTarget, path) : write(path, teachersText));
    }

    QVERIFY(prepareTeachersFolder(folder.path(), Examples));

    verifyExamplesCopied(folder, {teachersName});
    if (asLink) {
        QCOMPARE(QFileInfo(folder.filePath(teachersName)).symLinkTarget(), linkTarget);
        QVERIFY(!QFile::exists(linkTarget));
    } else if (!teachersName.isEmpty()) {
        QCOMPARE(contents(folder.filePath(teachersName)), teachersText);
    }
    // A second start changes nothing either.
    QVERIFY(prepareTeachersFolder(folder.path(), Examples));
    if (!teachersName.isEmpty() && !asLink)
        QCOMPARE(contents(folder.filePath(teachersName)), teachersText);
}

void TestTeachersFolder::aFileInTheFoldersPlaceIsLeftAlone()
{
    QTemporaryDir documents;
    const QString path = documents.filePath(u"Вопроник"_s);
    QVERIFY(write(path, "not a folder"));
    QVERIFY(!prepareTeachersFolder(path, Examples));
    QCOMPARE(contents(path), QByteArray("not a folder"));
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
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString started = QDir::currentPath();
    const QString expected = home.filePath(u"Документы/Вопроник"_s);

    QCOMPARE(teachersFolderPath(), expected);
    enterTeachersFolderIfAsked(arguments);

    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(started));
    if (!inDocuments) {
        QCOMPARE(current, started);
        QVERIFY(!QFileInfo::exists(expected));
        return;
    }
    QCOMPARE(current, QFileInfo(expected).canonicalFilePath());
    verifyExamplesCopied(QDir(expected));
}

QTEST_GUILESS_MAIN(TestTeachersFolder)
#include "tst_teachersfolder.moc"
