// Faults of the file system around saving, page and package writing and
// loading, made so that they bind for root too. Each failed save or write must
// leave every earlier file exactly as it was; each load must answer at once
// and keep the earlier blank unless it read a new one.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "faults.h"
#include "generate/giftfile.h"
#include "generate/keylesspagefile.h"
#include "generate/packagefile.h"
#include "generate/variantsfile.h"
#include "page/pagewriter.h"
#include "support/corefixture.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Lock::Kind)

namespace {

const QString ViewQuestion = u"Просматривать будем?"_s;

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeSymlink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

} // namespace

class TestFaultyFiles : public CoreFixture {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lockedSaveKeepsEveryFile_data();
    void lockedSaveKeepsEveryFile();
    void lockedPageWriteKeepsEveryFile_data();
    void lockedPageWriteKeepsEveryFile();
    void lockedFileBesideThePageKeepsEveryFile_data();
    void lockedFileBesideThePageKeepsEveryFile();
    void lockedPackageIsReportedAndThePageWritten();
    void namesAtTheLengthLimit_data();
    void namesAtTheLengthLimit();

    void listedFileChangedBeforeItsClick_data();
    void listedFileChangedBeforeItsClick();
    void endlessFilesAreReadOnlyToTheLimit_data();
    void endlessFilesAreReadOnlyToTheLimit();
    void pageNameTakenByAFifo();

private:
    void writeOldFiles();
    QString lockOldFiles();
    void verifyOldFilesKept();
    void verifyErrorReported(qsizetype shown);
    FileWrite writeBesideThePage(const QString& ending);

    QMap<QString, QByteArray> before_;
    std::optional<Lock> lock_;
};

void TestFaultyFiles::init()
{
    QVERIFY(startFresh(scratchTemplate()));
}

void TestFaultyFiles::cleanup()
{
    lock_.reset();
    folder_.reset();
}

void TestFaultyFiles::writeOldFiles()
{
    writeBytes(path(u"Физика.txt"_s), "old blank\r\n");
    writeBytes(path(u"Физика.htm"_s), "old page");
    writeBytes(path(u"Физика.scorm.zip"_s), "old package");
    writeBytes(path(u"Физика.gift.txt"_s), "old questions");
    writeBytes(path(u"Физика (контрольная).htm"_s), "old page without a key");
    writeBytes(path(u"Физика (варианты).htm"_s), "old variants");
    writeBytes(path(u"Химия.txt"_s), "other blank\r\n");
}

// Writes the old files, notes them and locks what the row names: the folder,
// or one file in it. Returns why this machine cannot make that lock, or nothing.
QString TestFaultyFiles::lockOldFiles()
{
    QFETCH(Lock::Kind, kind);
    QFETCH(QString, locked);
    writeOldFiles();
    before_ = snapshotOf(folder_->path());
    lock_.emplace(locked.isEmpty() ? folder_->path() : path(locked), kind);
    if (lock_->unavailable.isEmpty())
        return {};
    return u"this machine cannot make the fault: "_s + lock_->unavailable;
}

// Lifts the lock and compares the folder with the files as they were before it.
void TestFaultyFiles::verifyOldFilesKept()
{
    lock_.reset();
    QCOMPARE(snapshotOf(folder_->path()), before_);
}

void TestFaultyFiles::verifyErrorReported(qsizetype shown)
{
    QCOMPARE(prompts_.shown().size(), shown);
    const ScriptedPrompts::Shown& report = prompts_.shown().last();
    QCOMPARE(report.caption, u"Error"_s);
    QCOMPARE(report.icon, Prompts::Icon::Information);
    QVERIFY(!report.text.isEmpty());
}

// The file of that ending alone, written as the generate command writes it
// from the test's arrangement.
FileWrite TestFaultyFiles::writeBesideThePage(const QString& ending)
{
    state_.TestTitle = u"Физика"_s;
    state_.PageName = u"Физика"_s;
    parseBlank(state_, lineBuffer_, crlfText(blankLines(2)), prompts_);
    state_.QuestionCount = 2;
    const ArrangedTest test = arrangeTest(state_, draws_, state_.Items);
    if (ending == u".scorm.zip"_s)
        return WritePackage(state_, renderPage(test));
    if (ending == u".gift.txt"_s)
        return WriteGift(state_, state_.Items);
    if (ending == KeylessPageSuffix)
        return WriteKeylessPage(state_, test);
    return WriteVariants(state_, test, 1);
}

namespace {

void addLockedFolderRows()
{
    QTest::addColumn<Lock::Kind>("kind");
    QTest::addColumn<QString>("locked");
    QTest::newRow("folder read-only by permissions") << Lock::Kind::Permissions << QString();
    QTest::newRow("folder immutable") << Lock::Kind::Immutable << QString();
    QTest::newRow("folder on a read-only mount") << Lock::Kind::ReadOnlyMount << QString();
}

} // namespace

void TestFaultyFiles::lockedSaveKeepsEveryFile_data()
{
    addLockedFolderRows();
    QTest::newRow("old blank immutable") << Lock::Kind::Immutable << u"Физика.txt"_s;
}

void TestFaultyFiles::lockedSaveKeepsEveryFile()
{
    if (const QString unavailable = lockOldFiles(); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));

    QVERIFY(!saveBlank(state_, u"Физика"_s, crlfText(blankLines(2)), prompts_));
    verifyErrorReported(2);
    verifyOldFilesKept();
}

void TestFaultyFiles::lockedPageWriteKeepsEveryFile_data()
{
    addLockedFolderRows();
    QTest::newRow("old page immutable") << Lock::Kind::Immutable << u"Физика.htm"_s;
}

void TestFaultyFiles::lockedPageWriteKeepsEveryFile()
{
    if (const QString unavailable = lockOldFiles(); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));

    prompts_.queueText(u"2"_s);
    prompts_.queueText(u"Физика"_s); // keep the name: replace the old page
    generate(u"Физика"_s, crlfText(blankLines(2)));
    verifyErrorReported(3);
    QVERIFY(!prompts_.texts().contains(ViewQuestion));
    QVERIFY(viewer_.opened.isEmpty());
    verifyOldFilesKept();
}

void TestFaultyFiles::lockedPackageIsReportedAndThePageWritten()
{
    writeOldFiles();
    Lock lock(path(u"Физика.scorm.zip"_s), Lock::Kind::Immutable);
    if (!lock.unavailable.isEmpty())
        QSKIP(qPrintable(u"this machine cannot make the fault: "_s + lock.unavailable));

    prompts_.queueText(u"2"_s);
    prompts_.queueText(u"Физика"_s); // keep the name: replace both files
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(2)));
    QVERIFY(prompts_.allAnswered());
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[2].caption, u"Error"_s);
    QVERIFY(shown[2].text.startsWith(u"Пакет SCORM не записан: "_s));
    QCOMPARE(shown[3].text, ViewQuestion);
    QCOMPARE(readBytes(path(u"Физика.scorm.zip"_s)), QByteArray("old package"));
    QVERIFY(readBytes(path(u"Физика.htm"_s)).startsWith("<html lang=\"ru\">"));
}

// Each file the generate command writes beside the page once the page is
// there: in a locked folder, or over an old file that cannot be replaced.
void TestFaultyFiles::lockedFileBesideThePageKeepsEveryFile_data()
{
    QTest::addColumn<Lock::Kind>("kind");
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QString>("ending");
    for (const QString& ending :
         {u".scorm.zip"_s, u".gift.txt"_s, u" (контрольная).htm"_s, u" (варианты).htm"_s}) {
        const QByteArray file = (u"Физика"_s + ending).toUtf8();
        QTest::addRow("%s: folder read-only by permissions", file.constData())
            << Lock::Kind::Permissions << QString() << ending;
        QTest::addRow("%s: folder immutable", file.constData())
            << Lock::Kind::Immutable << QString() << ending;
        QTest::addRow("%s: folder on a read-only mount", file.constData())
            << Lock::Kind::ReadOnlyMount << QString() << ending;
        QTest::addRow("%s: old file immutable", file.constData())
            << Lock::Kind::Immutable << u"Физика"_s + ending << ending;
    }
}

void TestFaultyFiles::lockedFileBesideThePageKeepsEveryFile()
{
    QFETCH(QString, ending);
    if (const QString unavailable = lockOldFiles(); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));

    const FileWrite written = writeBesideThePage(ending);
    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    verifyOldFilesKept();
}

void TestFaultyFiles::namesAtTheLengthLimit_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("fits");
    // A file name may hold 255 bytes; ".txt" and ".htm" take four of them,
    // ".scorm.zip" ten, " (контрольная).htm", the longest, 29. The blank is
    // written or refused by the system; for a page the name is asked for
    // before any file is written, when the page without a key would not fit.
    for (const bool page : {false, true}) {
        const char* kind = page ? "page" : "blank";
        QTest::addRow("%s, 255 bytes", kind) << QString(251, u'a') << page << true;
        QTest::addRow("%s, 256 bytes", kind) << QString(252, u'a') << page << false;
        QTest::addRow("%s, Cyrillic, 254 bytes", kind) << QString(125, u'я') << page << true;
        QTest::addRow("%s, Cyrillic, 256 bytes", kind) << QString(126, u'я') << page << false;
    }
    QTest::newRow("package, 255 bytes") << QString(245, u'a') << true << true;
    QTest::newRow("package, 256 bytes") << QString(246, u'a') << true << true;
    QTest::newRow("package, Cyrillic, 254 bytes") << QString(122, u'я') << true << true;
    QTest::newRow("package, Cyrillic, 256 bytes") << QString(123, u'я') << true << true;
    QTest::newRow("page without a key, 255 bytes") << QString(226, u'a') << true << true;
    QTest::newRow("page without a key, Cyrillic, 255 bytes") << QString(113, u'я') << true << true;
}

void TestFaultyFiles::namesAtTheLengthLimit()
{
    QFETCH(QString, title);
    QFETCH(bool, page);
    QFETCH(bool, fits);
    writeOldFiles();
    const auto before = snapshotOf(folder_->path());
    const QString name = title + u".txt"_s;

    if (page) {
        prompts_.queueText(u"1"_s);
        prompts_.queueText(QString());
        generate(title, crlfText(blankLines(1)));
        QCOMPARE(prompts_.shown().size(), 2);
        QCOMPARE(prompts_.shown()[1].text, u"Имя файла слишком длинное. Сократите его"_s);
        QCOMPARE(snapshotOf(folder_->path()), before);
        return;
    }
    QCOMPARE(saveBlank(state_, title, u"Вопрос\r\n"_s, prompts_), fits);

    auto after = snapshotOf(folder_->path());
    if (fits) {
        QVERIFY2(after.contains(name), qPrintable(prompts_.texts().join(u" | "_s)));
        QVERIFY(after.take(name).startsWith("file "));
    } else {
        verifyErrorReported(2);
    }
    QCOMPARE(after, before);
}

void TestFaultyFiles::listedFileChangedBeforeItsClick_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("reported");
    QTest::newRow("became a FIFO") << u"fifo"_s << false;
    QTest::newRow("became a symlink loop") << u"loop"_s << true;
    QTest::newRow("became a dangling symlink") << u"dangling"_s << true;
    QTest::newRow("reading fails") << u"read error"_s << true;
    QTest::newRow("became unreadable by permissions") << u"permissions"_s << true;
}

void TestFaultyFiles::listedFileChangedBeforeItsClick()
{
    QFETCH(QString, change);
    QFETCH(bool, reported);
    const QString name = u"Физика.txt"_s;
    std::optional<Lock> lock;
    std::optional<FifoWatchdog> watchdog;
    if (change == u"fifo") {
        QVERIFY(makeFifo(path(name)));
        watchdog.emplace(path(name), 10);
    }
    if (change == u"loop") {
        QVERIFY(makeSymlink(u"Петля.txt"_s, path(name)));
        QVERIFY(makeSymlink(name, path(u"Петля.txt"_s)));
    }
    if (change == u"dangling")
        QVERIFY(makeSymlink(u"нет такого/файла.txt"_s, path(name)));
    if (change == u"read error") {
        // Opens for root too, but reading it at offset 0 fails with EIO.
        QVERIFY(makeSymlink(u"/proc/self/mem"_s, path(name)));
    }
    if (change == u"permissions") {
        if (::geteuid() == 0)
            QSKIP("running as root, whom file permissions do not bind");
        writeBytes(path(name), "Вопрос\r\n");
        QVERIFY(::chmod(QFile::encodeName(path(name)).constData(), 0) == 0);
    }
    for (int slot = 1; slot < Module1::ItemSlots; ++slot)
        state_.Items[slot] = u"kept"_s;

    const SelectionBoxes boxes = load(name);
    if (watchdog)
        QVERIFY2(!watchdog->stop(), "the load waited for a writer to the FIFO");
    if (reported) {
        verifyErrorReported(1);
        QVERIFY(!boxes.title);
        QVERIFY(!boxes.preview);
        QCOMPARE(state_.BlankText, EarlierBlank);
        QCOMPARE(fileLineCount_, qint16(0));
        QCOMPARE(state_.Items[1], u"kept"_s);
    } else {
        // A FIFO that nothing writes to reads as an empty file.
        QVERIFY(prompts_.shown().isEmpty());
        QCOMPARE(boxes.title, std::optional<QString>(u"Физика"_s));
        QCOMPARE(boxes.preview, std::optional<QString>(QString()));
        QCOMPARE(state_.BlankText, QString());
        QCOMPARE(fileLineCount_, qint16(0));
    }
}

void TestFaultyFiles::endlessFilesAreReadOnlyToTheLimit_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("4 GiB sparse file") << u"sparse"_s;
    QTest::newRow("endless NUL bytes (/dev/zero)") << u"/dev/zero"_s;
    QTest::newRow("endless random bytes (/dev/urandom)") << u"/dev/urandom"_s;
    QTest::newRow("FIFO that never ends") << u"fifo"_s;
}

void TestFaultyFiles::endlessFilesAreReadOnlyToTheLimit()
{
    QFETCH(QString, source);
    const QString name = u"Бесконечный.txt"_s;
    std::optional<EndlessWriter> writer;
    if (source == u"sparse") {
        writeBytes(path(name), "Вопрос");
        QFile file(path(name));
        QVERIFY(file.resize(qint64(4) << 30));
    } else if (source == u"fifo") {
        QVERIFY(makeFifo(path(name)));
        writer.emplace(path(name));
        QVERIFY(writer->started());
    } else {
        QVERIFY(makeSymlink(source, path(name)));
    }

    const qint64 readBefore = bytesReadSoFar();
    QVERIFY(readBefore >= 0);
    const SelectionBoxes boxes = load(name);
    const qint64 read = bytesReadSoFar() - readBefore;
    writer.reset();

    QCOMPARE(boxes.title, std::optional<QString>(TooBigTitle));
    QCOMPARE(boxes.preview, std::optional<QString>(QString()));
    QCOMPARE(state_.BlankText, EarlierBlank);
    QVERIFY(prompts_.shown().isEmpty());
    QVERIFY(fileLineCount_ >= 1 && fileLineCount_ <= MaxBlankFileLines + 1);
    // What was read and what is kept stay near the 1 MiB limit, however long
    // the file is; the slack is the read buffer and /proc's own text.
    QVERIFY2(read <= MaxBlankFileBytes + qint64(256) * 1024, qPrintable(QString::number(read)));
    qint64 kept = 0;
    for (const QString& item : state_.Items)
        kept += item.size();
    QVERIFY2(kept <= MaxBlankFileBytes + 1, qPrintable(QString::number(kept)));
}

void TestFaultyFiles::pageNameTakenByAFifo()
{
    QVERIFY(makeFifo(path(u"Физика.htm"_s)));
    FifoWatchdog watchdog(path(u"Физика.htm"_s), 10);
    prompts_.queueText(u"1"_s);
    prompts_.queueText(u"Физика"_s); // keep the name
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(1)));
    QVERIFY2(!watchdog.stop(), "the clash test waited for a writer to the FIFO");
    QCOMPARE(prompts_.shown()[1].text,
             u"Файл с таким именеи уже существует, пожалуйста измените его"_s);
    QVERIFY(QFileInfo(path(u"Физика.htm"_s)).isFile());
    QVERIFY(readBytes(path(u"Физика.htm"_s)).startsWith("<html lang=\"ru\"><head>"));
}

QTEST_GUILESS_MAIN(TestFaultyFiles)
#include "tst_faultyfiles.moc"
