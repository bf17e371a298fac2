#include "blank/namelimit.h"
#include "blank/savefile.h"
#include "generate/generatecommand.h"
#include "support/corefixture.h"
#include "support/filesizelimit.h"
#include "support/fixtures.h"
#include "support/heldfile.h"
#include "support/hiddennames.h"
#include "support/russianmessages.h"
#include "support/variantsread.h"
#include "support/wineversion.h"
#include "support/zipentries.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString CountPrompt = u"Уточните количество вопросов теста.\r\nИз за лишних Enter-ов в конце "
                            u"текста их количество может быть некорректным"_s;
const QString CountCaption = u"Проверь количество вопросов теста"_s;
const QString ClashPrompt = u"Файл с таким именеи уже существует, пожалуйста измените его"_s;
const QString NameCaption = u"Введите имя файла теста"_s;
const QString LongPrompt = u"Имя файла слишком длинное. Сократите его"_s;
const QString UnusablePrompt =
    u"Имя файла не может содержать символы \\ / : * ? \" < > |. Измените его"_s;
const QString ViewQuestion = u"Просматривать будем?"_s;
// The longest ending of a generation's files, the page without a key's, which
// the name bound must leave room for.
const QString LongestEnding = u" (контрольная).htm"_s;
const QString VariantsEnding = u" (варианты).htm"_s;

QString decodedPage(const QString& path)
{
    return pageAsShown(readBytes(path));
}

// The titles of a package's manifest as an XML reader gives them back.
QStringList manifestTitles(const QByteArray& manifest)
{
    QStringList titles;
    QXmlStreamReader xml(manifest);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"title")
            titles << xml.readElementText();
    }
    return xml.hasError() ? QStringList{xml.errorString()} : titles;
}

// A failure of a file written beside the page: its path on the first line, the
// system's reason after it, as an error.
void verifyFailureReport(const ScriptedPrompts::Shown& report, const QString& firstLine)
{
    QCOMPARE(report.kind, ScriptedPrompts::Shown::Kind::Message);
    QCOMPARE(report.caption, u"Error"_s);
    QCOMPARE(report.icon, Prompts::Icon::Information);
    QVERIFY2(report.text.startsWith(firstLine + u"\r\n"_s), qPrintable(report.text));
    QVERIFY2(report.text.size() > firstLine.size() + 2, "no description of the failure");
}

// The questions written for a blank of blankLines(), under that title as GIFT
// writes it.
QByteArray expectedGift(const QString& escapedTitle, int count)
{
    QStringList blocks;
    for (int n = 1; n <= count; ++n) {
        blocks << u"::%1 %2:: [html]Вопрос %2 {\r\n=Правильный ответ %2\r\n~Неверный ответ %2-1\r\n"
                  u"~Неверный ответ %2-2\r\n}\r\n"_s.arg(escapedTitle)
                      .arg(n);
    }
    return blocks.join(u"\r\n"_s).toUtf8();
}

// What one generation writes under the page's name, sorted as a folder lists it.
QStringList writtenFiles(const QString& name)
{
    QStringList files{name + u".htm"_s, name + u".scorm.zip"_s, name + u".gift.txt"_s,
                      name + u" (контрольная).htm"_s, name + u" (варианты).htm"_s};
    files.sort();
    return files;
}

// The page's lines that start so, in the order they stand.
QStringList linesStarting(const QString& page, const QString& start)
{
    QStringList found;
    for (const QString& line : page.split(u"\r\n"_s)) {
        if (line.startsWith(start))
            found << line;
    }
    return found;
}

// Wine keeps a Windows name as UTF-8 on the host's file system, where the
// ending's Cyrillic letters take two bytes each: there a name that Windows
// takes at its limit cannot name the page without a key or the variants,
// which is reported.
bool hostHolds(const QString& fileName)
{
    return wineMajorVersion() == 0 || (fileName + u".XXXXXX"_s).toUtf8().size() <= FileNameLimit;
}

// The page inside the package, or empty when the package holds no page.
QByteArray packagedPage(const QString& packagePath)
{
    return zipEntries(packagePath).value(u"index.htm"_s);
}

} // namespace

class TestGenerateCommand : public CoreFixture {
    Q_OBJECT

private Q_SLOTS:
    void proposesCountFromLines_data();
    void proposesCountFromLines();
    void fewerQuestionsThanBlocks();
    void countAnswers_data();
    void countAnswers();
    void invalidCountIsAskedAgain_data();
    void invalidCountIsAskedAgain();
    void cancelledCountWritesNothing();
    void clashRenamesOrReplacesEveryFile_data();
    void clashRenamesOrReplacesEveryFile();
    void clashKeepingTheNameReplacesThePage();
    void cancelledRenameWritesNothing();
    void unusableTitleAsksForAName_data();
    void unusableTitleAsksForAName();
    void nameAtAndPastTheLimit_data();
    void nameAtAndPastTheLimit();
    void unusableRenameIsAskedAgain();
    void clashAfterAnUnusableTitleProposesTheUsableName_data();
    void clashAfterAnUnusableTitleProposesTheUsableName();
    void blankNameAnswerEndsTheCommand_data();
    void blankNameAnswerEndsTheCommand();
    void failedWriteIsReportedAndKeepsOldPage_data();
    void failedWriteIsReportedAndKeepsOldPage();
    void reasonComesInTheSystemsRussian();
    void yesOpensThePage();
    void failedViewerStartIsReported();
    void limitMessageComesFirst();
    void packageHoldsThePageBesideIt_data();
    void packageHoldsThePageBesideIt();
    void failedFileBesideThePageIsReported_data();
    void failedFileBesideThePageIsReported();
    void giftHoldsTheQuestionsChosen_data();
    void giftHoldsTheQuestionsChosen();
    void keylessPageShowsThePageWithoutItsKey_data();
    void keylessPageShowsThePageWithoutItsKey();
    void failuresAreReportedInTheOrderTheFilesAreWritten();
    void variantsHoldTheTestAsThePageShowsIt_data();
    void variantsHoldTheTestAsThePageShowsIt();

private:
    QString pageFile(const QString& name) const { return path(name + u".htm"_s); }
    QString keylessFile(const QString& name) const { return path(name + u" (контрольная).htm"_s); }
    QString packageFile(const QString& name) const { return path(name + u".scorm.zip"_s); }
    QString giftFile(const QString& name) const { return path(name + u".gift.txt"_s); }
    QString variantsFile(const QString& name) const { return path(name + VariantsEnding); }
    QStringList folderEntries() const;
    QString generateTheRow();
};

QStringList TestGenerateCommand::folderEntries() const
{
    return QDir(folder_->path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void TestGenerateCommand::proposesCountFromLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("12 lines") << 12 << u"3"_s;
    QTest::newRow("10 lines, last two unused") << 10 << u"2"_s;
    QTest::newRow("7 lines") << 7 << u"1"_s;
    QTest::newRow("41 lines") << 41 << u"10"_s;
    QTest::newRow("3 lines") << 3 << u"0"_s;
}

void TestGenerateCommand::proposesCountFromLines()
{
    QFETCH(int, lines);
    QFETCH(QString, proposed);
    prompts_.queueText(proposed);
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(11).mid(0, lines)));
    const ScriptedPrompts::Shown& countDialog = prompts_.shown().first();
    QCOMPARE(countDialog.text, CountPrompt);
    QCOMPARE(countDialog.caption, CountCaption);
    QCOMPARE(countDialog.defaultAnswer, proposed);
    QCOMPARE(prompts_.shown().size(), 2);
    QCOMPARE(prompts_.shown().last().text, ViewQuestion);
    QCOMPARE(prompts_.shown().last().caption, u"Генерация выполнена"_s);
    QCOMPARE(state_.QuestionCount, qint16(proposed.toInt()));
    const QString page = decodedPage(pageFile(u"Физика"_s));
    QCOMPARE(page.count(u"<LI><B id=Q"_s), proposed.toInt());
    QVERIFY(viewer_.opened.isEmpty());
}

void TestGenerateCommand::fewerQuestionsThanBlocks()
{
    prompts_.queueText(u"2"_s);
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(4)));
    const QString page = decodedPage(pageFile(u"Физика"_s));
    QVERIFY(page.contains(u"<LI><B id=Q1>Вопрос 2</B> "_s));
    QVERIFY(!page.contains(u"Вопрос 3"_s));
    QVERIFY(page.contains(u"vop= 2,"_s));
}

void TestGenerateCommand::countAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("count");
    QTest::newRow("whole") << u"2"_s << 2;
    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("spaces around") << u" 3 "_s << 3;
    QTest::newRow("fraction with dot") << u"1.6"_s << 2;
    QTest::newRow("fraction with comma") << u"1,4"_s << 1;
    QTest::newRow("half to even down") << u"2.5"_s << 2;
    QTest::newRow("half to even up") << u"1,5"_s << 2;
    QTest::newRow("upper bound") << u"4"_s << 4;
}

void TestGenerateCommand::countAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, count);
    prompts_.queueText(answer);
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(4)));
    QCOMPARE(state_.QuestionCount, qint16(count));
    QCOMPARE(state_.AnswerKey.size(), count == 0 ? 0 : 2 * count - 1);
    QVERIFY(QFile::exists(pageFile(u"Физика"_s)));
}

void TestGenerateCommand::invalidCountIsAskedAgain_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("bound");
    QTest::newRow("letters") << 16 << u"три"_s << u"4"_s;
    QTest::newRow("more than the blocks") << 16 << u"5"_s << u"4"_s;
    // The unfinished fourth block of 15 lines is no question: it has no answers.
    QTest::newRow("the unfinished block") << 15 << u"4"_s << u"3"_s;
    QTest::newRow("more than ten") << 41 << u"11"_s << u"10"_s;
    QTest::newRow("negative") << 16 << u"-1"_s << u"4"_s;
    QTest::newRow("rounds past the bound") << 16 << u"4.5000001"_s << u"4"_s;
    QTest::newRow("huge") << 16 << u"1e300"_s << u"4"_s;
    QTest::newRow("not a number") << 16 << u"nan"_s << u"4"_s;
    QTest::newRow("two decimal marks") << 16 << u"1.2.3"_s << u"4"_s;
}

void TestGenerateCommand::invalidCountIsAskedAgain()
{
    QFETCH(int, lines);
    QFETCH(QString, answer);
    QFETCH(QString, bound);
    prompts_.queueText(answer);
    prompts_.queueText(u"1"_s);
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(11).mid(0, lines)));
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[1].kind, ScriptedPrompts::Shown::Kind::Message);
    QCOMPARE(shown[1].text, u"Количество вопросов должно быть целым числом от 0 до "_s + bound);
    QCOMPARE(shown[1].caption, QString());
    QCOMPARE(shown[2].text, CountPrompt);
    QCOMPARE(state_.QuestionCount, qint16(1));
}

void TestGenerateCommand::cancelledCountWritesNothing()
{
    prompts_.queueText(QString());
    generate(u"Физика"_s, crlfText(blankLines(2)));
    QCOMPARE(prompts_.shown().size(), 1);
    QCOMPARE(folderEntries(), QStringList{});
}

void TestGenerateCommand::clashRenamesOrReplacesEveryFile_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("oldStays");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("renamed once: the old files stay")
        << u"Физика-2"_s << true << writtenFiles(u"Физика"_s) + writtenFiles(u"Физика-2"_s);
    QTest::newRow("name kept: all replaced") << u"Физика"_s << false << writtenFiles(u"Физика"_s);
}

void TestGenerateCommand::clashRenamesOrReplacesEveryFile()
{
    QFETCH(QString, answer);
    QFETCH(bool, oldStays);
    QFETCH(QStringList, entries);
    writeBytes(pageFile(u"Физика"_s), "old");
    writeBytes(packageFile(u"Физика"_s), "old package");
    writeBytes(giftFile(u"Физика"_s), "old questions");
    writeBytes(keylessFile(u"Физика"_s), "old page without a key");
    writeBytes(variantsFile(u"Физика"_s), "old variants");
    prompts_.queueText(u"2"_s);
    prompts_.queueText(answer);
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(2)));
    QCOMPARE(prompts_.shown().size(), 3);
    const ScriptedPrompts::Shown& rename = prompts_.shown()[1];
    QCOMPARE(rename.text, ClashPrompt);
    QCOMPARE(rename.caption, NameCaption);
    QCOMPARE(rename.defaultAnswer, u"Физика"_s);
    if (oldStays) {
        QCOMPARE(readBytes(pageFile(u"Физика"_s)), QByteArray("old"));
        QCOMPARE(readBytes(packageFile(u"Физика"_s)), QByteArray("old package"));
        QCOMPARE(readBytes(giftFile(u"Физика"_s)), QByteArray("old questions"));
        QCOMPARE(readBytes(keylessFile(u"Физика"_s)), QByteArray("old page without a key"));
        QCOMPARE(readBytes(variantsFile(u"Физика"_s)), QByteArray("old variants"));
    }
    const QByteArray gift = readBytes(giftFile(answer));
    QVERIFY(gift.startsWith("::Физика 1:: [html]Вопрос 1 {\r\n"));
    QVERIFY(gift.contains("\r\n::Физика 2:: [html]Вопрос 2 {\r\n"));
    const QString page = decodedPage(pageFile(answer));
    QVERIFY(page.startsWith(u"<html lang=\"ru\"><head>"_s));
    QVERIFY(page.contains(u"<title>\r\nФизика\r\n</title>"_s));
    QCOMPARE(packagedPage(packageFile(answer)), readBytes(pageFile(answer)));
    QVERIFY(decodedPage(keylessFile(answer)).contains(u"<title>\r\nФизика\r\n</title>"_s));
    QCOMPARE(variantsTemplate(readBytes(variantsFile(answer))).pageId,
             pageIdOf(readBytes(pageFile(answer))));
    entries.sort();
    QCOMPARE(folderEntries(), entries);
    QCOMPARE(state_.TestTitle, u"Физика"_s);
    QCOMPARE(state_.PageName, answer);
}

void TestGenerateCommand::clashKeepingTheNameReplacesThePage()
{
    writeBytes(pageFile(u"Физика"_s), "old");
    writeBytes(pageFile(u"Другое"_s), "other");
    prompts_.queueText(u"1"_s);
    prompts_.queueText(u"Другое"_s); // a second clash is not asked about
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(1)));
    QCOMPARE(prompts_.shown().size(), 3);
    QCOMPARE(readBytes(pageFile(u"Физика"_s)), QByteArray("old"));
    QVERIFY(decodedPage(pageFile(u"Другое"_s)).startsWith(u"<html lang=\"ru\"><head>"_s));
}

void TestGenerateCommand::cancelledRenameWritesNothing()
{
    writeBytes(pageFile(u"Физика"_s), "old");
    prompts_.queueText(u"1"_s);
    prompts_.queueText(QString());
    generate(u"Физика"_s, crlfText(blankLines(1)));
    QCOMPARE(prompts_.shown().size(), 2);
    QCOMPARE(folderEntries(), QStringList{u"Физика.htm"_s});
    QCOMPARE(readBytes(pageFile(u"Физика"_s)), QByteArray("old"));
}

void TestGenerateCommand::unusableTitleAsksForAName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("titled"); // the page's and the package's title
    QTest::newRow("slashes") << u"../../etc/passwd"_s << u"..-..-etc-passwd"_s
                             << u"../../etc/passwd"_s;
    QTest::newRow("question") << u"Что такое ток?"_s << u"Что такое ток-"_s << u"Что такое ток?"_s;
    QTest::newRow("all forbidden") << u"\\/:*?\"<>|"_s << u"---------"_s << u"\\/:*?\"<>|"_s;
    // No title: the name typed titles the page.
    QTest::newRow("empty") << QString() << QString() << u"Итог"_s;
    QTest::newRow("spaces") << u"   "_s << QString() << u"Итог"_s;
    QTest::newRow("tab and space") << u"\t "_s << QString() << u"Итог"_s;
}

void TestGenerateCommand::unusableTitleAsksForAName()
{
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    QFETCH(QString, titled);
    prompts_.queueText(u"1"_s);
    prompts_.queueText(u"Итог"_s);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(1)));
    const ScriptedPrompts::Shown& ask = prompts_.shown()[1];
    QCOMPARE(ask.text, UnusablePrompt);
    QCOMPARE(ask.caption, NameCaption);
    QCOMPARE(ask.defaultAnswer, proposed);
    QCOMPARE(folderEntries(), writtenFiles(u"Итог"_s));
    QCOMPARE(state_.TestTitle, titled);
    const QString page = decodedPage(pageFile(u"Итог"_s));
    QVERIFY(page.contains(u"<title>\r\n"_s + titled + u"\r\n</title>"_s));
    const QByteArray manifest = zipEntries(packageFile(u"Итог"_s)).value(u"imsmanifest.xml"_s);
    QCOMPARE(manifestTitles(manifest), (QStringList{titled, titled}));
}

void TestGenerateCommand::nameAtAndPastTheLimit_data()
{
    // Room for the name once the longest ending and QSaveFile's ".XXXXXX" are counted.
    const qsizetype room = FileNameLimit - fileNameUnits(LongestEnding) - 7;
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt"); // empty when the name is not asked for
    QTest::addColumn<QString>("name");
    const QString latin = u"a"_s.repeated(room);
    QTest::newRow("Latin at the limit") << latin << QString() << latin;
    QTest::newRow("Latin one past") << latin + u"b"_s << LongPrompt << latin;
    QTest::newRow("long, with a forbidden character")
        << u"?"_s + latin << UnusablePrompt << u"-"_s + latin.first(room - 1);
    QTest::newRow("joined emoji one past is left out whole")
        << latin.first(room - 3) + u"👩‍🏫"_s << LongPrompt << latin.first(room - 3);
    // Wine keeps a Windows name as UTF-8 on the host's file system, where a
    // name of Cyrillic letters that NTFS takes can be too long; the unit table
    // of the limit counts Windows' units.
#ifndef Q_OS_WIN
    const QString cyrillic = u"я"_s.repeated(room / 2);
    QTest::newRow("Cyrillic at the limit") << cyrillic << QString() << cyrillic;
    QTest::newRow("Cyrillic one past") << cyrillic + u"ю"_s << LongPrompt << cyrillic;
    QTest::newRow("Cyrillic title of 300 letters")
        << u"я"_s.repeated(300) << LongPrompt << cyrillic;
#endif
}

// A name past the limit is asked for with a proposal that fits; taking it
// writes the page and the files beside it, which keep the whole title.
// Under Wine the files live on the host's file system, which counts the
// UTF-8 bytes of a name: there the Cyrillic endings of the page without a key
// and of the variants can make a name that Windows takes too long, and the
// program says so as for any file it cannot write.
void TestGenerateCommand::nameAtAndPastTheLimit()
{
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QString, name);
    prompts_.queueText(u"1"_s);
    if (!prompt.isEmpty())
        prompts_.queueText(name);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(1)));
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QStringList written = writtenFiles(name);
    QStringList failures;
    for (const auto& [ending, report] :
         {std::pair{LongestEnding, u"Страница без ключа не записана: "_s},
          std::pair{VariantsEnding, u"Варианты на бумаге не записаны: "_s}}) {
        if (!hostHolds(name + ending)) {
            failures.append(report + QDir::toNativeSeparators(path(name + ending)));
            written.removeOne(name + ending);
        }
    }
    QCOMPARE(shown.size(), (prompt.isEmpty() ? 2 : 3) + failures.size());
    if (!prompt.isEmpty()) {
        QCOMPARE(shown[1].text, prompt);
        QCOMPARE(shown[1].caption, NameCaption);
        QCOMPARE(shown[1].defaultAnswer, name);
    }
    QCOMPARE(shown.last().text, ViewQuestion);
    for (qsizetype f = 0; f < failures.size(); ++f)
        verifyFailureReport(shown[shown.size() - 1 - failures.size() + f], failures[f]);
    QCOMPARE(folderEntries(), written);
    QVERIFY(decodedPage(pageFile(name)).contains(u"<title>\r\n"_s + title + u"\r\n</title>"_s));
    const QByteArray manifest = zipEntries(packageFile(name)).value(u"imsmanifest.xml"_s);
    QCOMPARE(manifestTitles(manifest), (QStringList{title, title}));
}

void TestGenerateCommand::unusableRenameIsAskedAgain()
{
    writeBytes(pageFile(u"Физика"_s), "old");
    prompts_.queueText(u"1"_s);
    prompts_.queueText(u"a/b"_s);
    prompts_.queueText(QString());
    generate(u"Физика"_s, crlfText(blankLines(1)));
    QCOMPARE(prompts_.shown().size(), 3);
    QCOMPARE(prompts_.shown()[2].text, UnusablePrompt);
    QCOMPARE(prompts_.shown()[2].defaultAnswer, u"a-b"_s);
    QCOMPARE(folderEntries(), QStringList{u"Физика.htm"_s});
}

void TestGenerateCommand::clashAfterAnUnusableTitleProposesTheUsableName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("usable");
    QTest::newRow("forbidden character") << u"Что такое ток?"_s << u"Что такое ток-"_s;
    QTest::newRow("device name") << u"CON"_s << u"CON-"_s;
    QTest::newRow("device name with extension") << u"nul.ф"_s << u"nul-.ф"_s;
    QTest::newRow("trailing dot") << u"Итог."_s << u"Итог-"_s;
}

// The proposal is taken, a page of that name exists: the clash dialog offers
// the usable name, not the title again.
void TestGenerateCommand::clashAfterAnUnusableTitleProposesTheUsableName()
{
    QFETCH(QString, title);
    QFETCH(QString, usable);
    writeBytes(pageFile(usable), "old");
    prompts_.queueText(u"1"_s);
    prompts_.queueText(usable);
    prompts_.queueText(u"Новое"_s);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(1)));
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].text, CountPrompt);
    QCOMPARE(shown[1].text, UnusablePrompt);
    QCOMPARE(shown[1].defaultAnswer, usable);
    QCOMPARE(shown[2].text, ClashPrompt);
    QCOMPARE(shown[2].caption, NameCaption);
    QCOMPARE(shown[2].defaultAnswer, usable);
    QCOMPARE(shown[3].text, ViewQuestion);
    QStringList expected = writtenFiles(u"Новое"_s) << usable + u".htm"_s;
    expected.sort();
    QCOMPARE(folderEntries(), expected);
    QCOMPARE(readBytes(pageFile(usable)), QByteArray("old"));
    QVERIFY(
        decodedPage(pageFile(u"Новое"_s)).contains(u"<title>\r\n"_s + title + u"\r\n</title>"_s));
}

void TestGenerateCommand::blankNameAnswerEndsTheCommand_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("answer");
    // "Физика" clashes with the page already there; "Что?" cannot name a file.
    QTest::newRow("clash, one space") << u"Физика"_s << u" "_s;
    QTest::newRow("clash, spaces") << u"Физика"_s << u"    "_s;
    QTest::newRow("clash, tab and spaces") << u"Физика"_s << u" \t "_s;
    QTest::newRow("clash, cancelled") << u"Физика"_s << QString();
    QTest::newRow("unusable title, spaces") << u"Что?"_s << u"  "_s;
    QTest::newRow("unusable title, cancelled") << u"Что?"_s << QString();
}

// As in the count dialog, a name of spaces only ends the command: no page " .htm".
void TestGenerateCommand::blankNameAnswerEndsTheCommand()
{
    QFETCH(QString, title);
    QFETCH(QString, answer);
    writeBytes(pageFile(u"Физика"_s), "old");
    prompts_.queueText(u"1"_s);
    prompts_.queueText(answer);
    generate(title, crlfText(blankLines(1)));
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, title == u"Физика" ? ClashPrompt : UnusablePrompt);
    QCOMPARE(shown[1].caption, NameCaption);
    QCOMPARE(folderEntries(), QStringList{u"Физика.htm"_s});
    QCOMPARE(readBytes(pageFile(u"Физика"_s)), QByteArray("old"));
    QVERIFY(viewer_.opened.isEmpty());
}

void TestGenerateCommand::failedWriteIsReportedAndKeepsOldPage_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("disk refuses the write") << u"size limit"_s;
    QTest::newRow("page name is a folder") << u"folder"_s;
    QTest::newRow("folder's name too long") << u"long"_s;
    QTest::newRow("working folder removed") << u"removed"_s;
}

void TestGenerateCommand::failedWriteIsReportedAndKeepsOldPage()
{
    QFETCH(QString, fault);
    const QByteArray old = "old page";
    writeBytes(pageFile(u"Старый"_s), old);
    QString title = u"Старый"_s;
    prompts_.queueText(u"10"_s);
    if (fault == u"size limit")
        prompts_.queueText(u"Старый"_s); // keep the name: replace the old page
    if (fault == u"folder") {
        title = u"Папка"_s;
        QVERIFY(QDir(folder_->path()).mkdir(u"Папка.htm"_s));
    }
    if (fault == u"long")
        state_.WorkFolder = folder_->path() + u'/' + u"я"_s.repeated(200) + u'/';
    if (fault == u"removed")
        state_.WorkFolder = folder_->path() + u"/gone/"_s;
    // A picture the page would not carry, were there a page.
    QStringList lines = blankLines(10);
    lines[0] += u" <img src=\"nothere.png\">"_s;
    const QStringList before = folderEntries();
    if (fault == u"size limit") {
        if (!FileSizeLimit::Available)
            QSKIP("this system has no file size limit for a process");
        FileSizeLimit limit(1000);
        generate(title, crlfText(lines));
    } else {
        generate(title, crlfText(lines));
    }
    // The page's failure is the one message: its pictures belong to no page.
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(std::count_if(shown.begin(), shown.end(),
                           [](const ScriptedPrompts::Shown& dialog) {
                               return dialog.kind == ScriptedPrompts::Shown::Kind::Message;
                           }),
             1);
    const ScriptedPrompts::Shown& report = shown.last();
    QCOMPARE(report.caption, u"Error"_s);
    QCOMPARE(report.icon, Prompts::Icon::Information);
    const QString reportStart = u"Страница не записана: "_s +
                                QDir::toNativeSeparators(state_.WorkFolder + title + u".htm"_s) +
                                u"\r\n"_s;
    QVERIFY2(report.text.startsWith(reportStart), qPrintable(report.text));
    QVERIFY2(report.text.size() > reportStart.size(), "no description of the failure");
    QVERIFY(!prompts_.texts().contains(ViewQuestion));
    QCOMPARE(folderEntries(), before);
    QCOMPARE(readBytes(pageFile(u"Старый"_s)), old);
}

// Where the system describes failures in Russian, the teacher reads its
// description whole after the program's sentence, not an English one.
void TestGenerateCommand::reasonComesInTheSystemsRussian()
{
    const RussianMessages russian;
    if (!russian.unavailable.isEmpty())
        QSKIP(qPrintable(russian.unavailable));
    state_.WorkFolder = folder_->path() + u'/' + u"я"_s.repeated(200) + u'/';
    prompts_.queueText(u"1"_s);
    generate(u"Физика"_s, crlfText(blankLines(1)));
    const QString report = prompts_.shown().last().text;
    const QString reportStart = u"Страница не записана: "_s +
                                QDir::toNativeSeparators(state_.WorkFolder + u"Физика.htm"_s) +
                                u"\r\n"_s;
    QVERIFY2(report.startsWith(reportStart), qPrintable(report));
    const QString reason = report.sliced(reportStart.size());
    const auto cyrillic = [](QChar c) { return c >= u'а' && c <= u'я'; };
    const auto latin = [](QChar c) { return c.toLower() >= u'a' && c.toLower() <= u'z'; };
    QVERIFY2(std::any_of(reason.begin(), reason.end(), cyrillic), qPrintable(reason));
    QVERIFY2(std::none_of(reason.begin(), reason.end(), latin), qPrintable(reason));
}

void TestGenerateCommand::yesOpensThePage()
{
    prompts_.queueText(u"1"_s);
    prompts_.queueYesNo(true);
    generate(u"Физика 7"_s, crlfText(blankLines(1)));
    QCOMPARE(viewer_.opened, QStringList{folder_->path() + u"/Физика 7.htm"_s});
    QCOMPARE(prompts_.shown().size(), 2);
}

void TestGenerateCommand::failedViewerStartIsReported()
{
    viewer_.succeeds = false;
    prompts_.queueText(u"1"_s);
    prompts_.queueYesNo(true);
    generate(u"Физика"_s, crlfText(blankLines(1)));
    QCOMPARE(prompts_.shown().size(), 3);
    QCOMPARE(prompts_.shown().last().text,
             u"Не удалось открыть страницу: "_s +
                 QDir::toNativeSeparators(folder_->path() + u"/Физика.htm"_s));
    QVERIFY(QFile::exists(pageFile(u"Физика"_s)));
}

void TestGenerateCommand::limitMessageComesFirst()
{
    prompts_.queueText(u"10"_s);
    prompts_.queueYesNo(false);
    generate(u"Физика"_s, crlfText(blankLines(11)));
    QCOMPARE(prompts_.shown().first().text, u"Тест может содержать только 10 вопросов"_s);
    QCOMPARE(prompts_.shown()[1].defaultAnswer, u"10"_s);
    QCOMPARE(state_.LineCount, qint16(41));
}

namespace {

// A test of ten questions generated with a count and, where it differs from
// the title, a name; the files beside the page are checked against the page.
void addBesideThePageRows()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("name");
    QTest::newRow("three questions") << u"Физика"_s << u"3"_s << u"Физика"_s;
    QTest::newRow("no questions") << u"Физика"_s << u"0"_s << u"Физика"_s;
    QTest::newRow("ten questions") << u"Физика"_s << u"10"_s << u"Физика"_s;
    QTest::newRow("title renamed") << u"Что такое ток?"_s << u"2"_s << u"Ток"_s;
}

} // namespace

// Generates the row's test and returns the page's name.
QString TestGenerateCommand::generateTheRow()
{
    QFETCH(QString, title);
    QFETCH(QString, count);
    QFETCH(QString, name);
    prompts_.queueText(count);
    if (name != title)
        prompts_.queueText(name);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(10)));
    return name;
}

void TestGenerateCommand::packageHoldsThePageBesideIt_data()
{
    addBesideThePageRows();
}

void TestGenerateCommand::packageHoldsThePageBesideIt()
{
    const QString name = generateTheRow();
    const QMap<QString, QByteArray> entries = zipEntries(packageFile(name));
    QCOMPARE(entries.keys(), (QStringList{u"imsmanifest.xml"_s, u"index.htm"_s}));
    QCOMPARE(entries.value(u"index.htm"_s), readBytes(pageFile(name)));
    QCOMPARE(folderEntries(), writtenFiles(name));
    QCOMPARE(prompts_.shown().last().text, ViewQuestion);
}

void TestGenerateCommand::giftHoldsTheQuestionsChosen_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escapedTitle");
    QTest::newRow("three of ten") << u"Физика"_s << u"3"_s << u"Физика"_s << u"Физика"_s;
    QTest::newRow("all ten") << u"Физика"_s << u"10"_s << u"Физика"_s << u"Физика"_s;
    QTest::newRow("none: an empty file") << u"Физика"_s << u"0"_s << u"Физика"_s << QString();
    // The questions keep the title; the file takes the page's name.
    QTest::newRow("title renamed")
        << u"Что такое ток?"_s << u"1"_s << u"Ток"_s << u"Что такое ток?"_s;
    QTest::newRow("title with GIFT's syntax")
        << u"Итог {7=8} #1 ~ \\"_s << u"2"_s << u"Итог"_s << u"Итог \\{7\\=8\\} \\#1 \\~ \\\\"_s;
}

void TestGenerateCommand::giftHoldsTheQuestionsChosen()
{
    QFETCH(QString, title);
    QFETCH(QString, count);
    QFETCH(QString, name);
    QFETCH(QString, escapedTitle);
    prompts_.queueText(count);
    if (name != title)
        prompts_.queueText(name);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(10)));
    QCOMPARE(readBytes(giftFile(name)), expectedGift(escapedTitle, count.toInt()));
    QCOMPARE(prompts_.shown().last().text, ViewQuestion);
}

void TestGenerateCommand::failedFileBesideThePageIsReported_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("report");
    const QString package = u"Пакет SCORM не записан: "_s;
    const QString gift = u"Файл GIFT не записан: "_s;
    const QString keyless = u"Страница без ключа не записана: "_s;
    const QString variants = u"Варианты на бумаге не записаны: "_s;
    QTest::newRow("package's name is a folder") << u".scorm.zip"_s << u"folder"_s << package;
    QTest::newRow("earlier package held open") << u".scorm.zip"_s << u"held"_s << package;
    QTest::newRow("questions' name is a folder") << u".gift.txt"_s << u"folder"_s << gift;
    QTest::newRow("earlier questions held open") << u".gift.txt"_s << u"held"_s << gift;
    QTest::newRow("keyless page's name is a folder")
        << u" (контрольная).htm"_s << u"folder"_s << keyless;
    QTest::newRow("earlier keyless page held open")
        << u" (контрольная).htm"_s << u"held"_s << keyless;
    QTest::newRow("variants' name is a folder") << VariantsEnding << u"folder"_s << variants;
    QTest::newRow("earlier variants held open") << VariantsEnding << u"held"_s << variants;
}

// The page is written and viewed as ever, and so are the other files beside
// it; the missing one is reported before the view question, and whatever
// stood in its place is left as it was.
void TestGenerateCommand::failedFileBesideThePageIsReported()
{
    QFETCH(QString, ending);
    QFETCH(QString, fault);
    QFETCH(QString, report);
    const QString title = u"Физика"_s;
    const QString failing = path(title + ending);
    const QByteArray old = "old file";
    std::optional<HeldFile> held;
    if (fault == u"folder")
        QVERIFY(QDir(folder_->path()).mkdir(title + ending));
    if (fault == u"held") {
        writeBytes(failing, old);
        held.emplace(failing);
        if (!held->unavailable.isEmpty())
            QSKIP(qPrintable(u"this system cannot hold the file: "_s + held->unavailable));
    }
    prompts_.queueText(u"3"_s);
    prompts_.queueYesNo(true);
    generate(title, crlfText(blankLines(3)));
    held.reset();

    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].text, CountPrompt);
    verifyFailureReport(shown[1], report + QDir::toNativeSeparators(failing));
    QCOMPARE(shown[2].text, ViewQuestion);
    QCOMPARE(viewer_.opened, QStringList{pageFile(title)});
    const QByteArray page = readBytes(pageFile(title));
    QCOMPARE(decodedPage(pageFile(title)).count(u"<LI><B id=Q"_s), 3);
    if (failing != packageFile(title))
        QCOMPARE(packagedPage(packageFile(title)), page);
    if (failing != giftFile(title))
        QCOMPARE(readBytes(giftFile(title)), expectedGift(title, 3));
    if (failing != keylessFile(title))
        QCOMPARE(decodedPage(keylessFile(title)).count(u"<LI><B id=Q"_s), 3);
    if (failing != variantsFile(title))
        QCOMPARE(variantsTemplate(readBytes(variantsFile(title))).pageId, pageIdOf(page));
    if (fault == u"folder")
        QVERIFY(QFileInfo(failing).isDir());
    if (fault == u"held")
        QCOMPARE(readBytes(failing), old);
}

// The page without a key beside the page of the same generation: the same
// title, the same questions with the same answers under the same radios,
// the same count and identifier, and no key.
void TestGenerateCommand::keylessPageShowsThePageWithoutItsKey_data()
{
    addBesideThePageRows();
}

void TestGenerateCommand::keylessPageShowsThePageWithoutItsKey()
{
    QFETCH(QString, title);
    QFETCH(QString, count);
    const QString name = generateTheRow();
    QCOMPARE(prompts_.shown().last().text, ViewQuestion);
    const QString page = decodedPage(pageFile(name));
    const QString keyless = decodedPage(keylessFile(name));
    QVERIFY(keyless.contains(u"<title>\r\n"_s + title + u"\r\n</title>"_s));
    for (const QString& shown :
         {u"<LI><B id=Q"_s, u"<DIV><LABEL><INPUT id=R"_s, u"var a=0, "_s, u"var pageId=\""_s}) {
        QCOMPARE(linesStarting(keyless, shown), linesStarting(page, shown));
    }
    QCOMPARE(linesStarting(keyless, u"<DIV><LABEL><INPUT id=R"_s).size(), 3 * count.toInt());
    QCOMPARE(linesStarting(keyless, u"var pageId=\""_s).size(), 1);
    QCOMPARE(linesStarting(page, u"var k=["_s).size(), 1);
    QCOMPARE(linesStarting(keyless, u"var k="_s), QStringList());
    QCOMPARE(linesStarting(keyless, u"var pageKind=\"keyless\""_s).size(), 1);
}

// Each file beside the page that fails is reported in turn, the page
// without a key last, as it is written last.
void TestGenerateCommand::failuresAreReportedInTheOrderTheFilesAreWritten()
{
    const QString title = u"Физика"_s;
    QVERIFY(QDir(folder_->path()).mkdir(title + u".gift.txt"_s));
    QVERIFY(QDir(folder_->path()).mkdir(title + u" (контрольная).htm"_s));
    prompts_.queueText(u"1"_s);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(1)));
    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    QCOMPARE(shown.size(), 4);
    verifyFailureReport(shown[1],
                        u"Файл GIFT не записан: "_s + QDir::toNativeSeparators(giftFile(title)));
    verifyFailureReport(shown[2], u"Страница без ключа не записана: "_s +
                                      QDir::toNativeSeparators(keylessFile(title)));
    QCOMPARE(shown[3].text, ViewQuestion);
    QCOMPARE(packagedPage(packageFile(title)), readBytes(pageFile(title)));
}

void TestGenerateCommand::variantsHoldTheTestAsThePageShowsIt_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("seed");
    // The draws cycle through 0.10, 0.50, 0.90: the seed is the one after
    // the last question's, times 2^32.
    QTest::newRow("three of ten") << u"3"_s << u"Физика"_s << u"Физика"_s << u"429496729"_s;
    QTest::newRow("all ten") << u"10"_s << u"Физика"_s << u"Физика"_s << u"2147483648"_s;
    QTest::newRow("none") << u"0"_s << u"Физика"_s << u"Физика"_s << u"429496729"_s;
    QTest::newRow("one, title renamed")
        << u"1"_s << u"Что такое <b>ток</b>?"_s << u"Ток"_s << u"2147483648"_s;
}

// The document holds what the page of the same generation shows, in the
// same places, with its identifier and key, and the seed drawn after them.
void TestGenerateCommand::variantsHoldTheTestAsThePageShowsIt()
{
    QFETCH(QString, count);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, seed);
    prompts_.queueText(count);
    if (name != title)
        prompts_.queueText(name);
    prompts_.queueYesNo(false);
    generate(title, crlfText(blankLines(10)));
    const QByteArray page = readBytes(pageFile(name));
    const VariantsTemplate variants = variantsTemplate(readBytes(variantsFile(name)));
    QVERIFY(variants.found);
    QCOMPARE(variants.title, title);
    QCOMPARE(variants.pageId, pageIdOf(page));
    QCOMPARE(variants.key, pageKeyOf(page));
    QCOMPARE(variants.key.size(), count.toInt());
    const QList<ShownQuestion> questions = pageQuestionsOf(page);
    QCOMPARE(variants.questions.size(), questions.size());
    for (qsizetype q = 0; q < questions.size(); ++q) {
        QCOMPARE(variants.questions[q].text, questions[q].text);
        QCOMPARE(variants.questions[q].answers, questions[q].answers);
    }
    QCOMPARE(variants.seed, seed);
    QCOMPARE(prompts_.shown().last().text, ViewQuestion);
}

QTEST_GUILESS_MAIN(TestGenerateCommand)
#include "tst_generatecommand.moc"
