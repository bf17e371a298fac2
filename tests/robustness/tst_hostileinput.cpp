// Bytes and texts that no teacher means to give: files from other editors or
// not blanks at all, a huge editor text, titles with every kind of character.
// Nothing may be lost on the way from file to editor to saved file and page.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "blank/blanktext.h"
#include "blank/codepage.h"
#include "blank/filename.h"
#include "page/pageencoding.h"
#include "support/corefixture.h"
#include "support/fixtures.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString LimitMessage = u"Тест может содержать только 10 вопросов"_s;
const QString UnusableTitleMessage =
    u"Название теста не может быть пустым и не может содержать символы \\ / : * ? \" < > |"_s;
const QString UnusableNamePrompt =
    u"Имя файла не может содержать символы \\ / : * ? \" < > |. Измените его"_s;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestHostileInput : public CoreFixture {
    Q_OBJECT

private Q_SLOTS:
    void oddBytesSurviveLoadSaveAndPage_data();
    void oddBytesSurviveLoadSaveAndPage();
    void fileCutOffInACharacter_data();
    void fileCutOffInACharacter();
    void typedTextLoadsBackAsSaved_data();
    void typedTextLoadsBackAsSaved();
    void savedInTheCodePageWhenTheTextFits_data();
    void savedInTheCodePageWhenTheTextFits();

    void markupNextToCharactersOutsideTheCodePage_data();
    void markupNextToCharactersOutsideTheCodePage();

    void longEditorTexts_data();
    void longEditorTexts();
    void questionOf100000Characters();

    void titles_data();
    void titles();
};

void TestHostileInput::oddBytesSurviveLoadSaveAndPage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("question");
    QTest::newRow("NUL bytes") << QByteArray("Во") + '\0' + QByteArray("прос\r\nа\r\nб\r\nв\r\n")
                               << QString(u"Во"_s + QChar(0) + u"прос"_s);
    // C0 AF would be an overlong "/" in UTF-8: as Windows-1251 it is "АЇ".
    QTest::newRow("invalid UTF-8") << QByteArray("\xC0\xAF \xE9\r\n1\r\n2\r\n3\r\n") << u"АЇ й"_s;
    QTest::newRow("byte the code page leaves unassigned")
        << QByteArray("x\x98y\r\n1\r\n2\r\n3\r\n") << QString(u"x"_s + QChar(0x98) + u"y"_s);
    QTest::newRow("UTF-8 mark then invalid UTF-8")
        << QByteArray("\xEF\xBB\xBF\xFF?\r\n1\r\n2\r\n3\r\n") << u"\uFFFD?"_s;
    QTest::newRow("UTF-16 with a NUL unit and a lone surrogate")
        << utf16WithMark(
               QString(u"Во"_s + QChar(0) + QChar(0xDC00) + u"прос ≤\r\nа\r\nб\r\nв\r\n"_s),
               QSysInfo::LittleEndian)
        << QString(u"Во"_s + QChar(0) + u"\uFFFDпрос ≤"_s);
}

void TestHostileInput::oddBytesSurviveLoadSaveAndPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, question);
    writeBytes(folder_->filePath(u"Чужой.txt"_s), bytes);
    const SelectionBoxes loaded = load(u"Чужой.txt"_s);
    QVERIFY(prompts_.shown().isEmpty());
    QCOMPARE(state_.Items[1], question);
    const QString editorText = state_.BlankText;
    QCOMPARE(loaded.preview, std::optional<QString>(editorText));

    // Into the page: every character shows, none turns into another.
    prompts_.queueText(u"1"_s);
    prompts_.queueYesNo(false);
    generate(u"Чужой"_s, editorText);
    const QString page = pageAsShown(readBytes(folder_->filePath(u"Чужой.htm"_s)));
    QVERIFY2(page.contains(u"<LI><B id=Q0>"_s + question + u"</B> "_s),
             qPrintable(page.left(2000)));

    // Saved under another title and loaded again: the same text.
    QVERIFY(saveBlank(state_, u"Свой"_s, editorText, prompts_));
    QCOMPARE(load(u"Свой.txt"_s).preview, std::optional<QString>(editorText));
}

void TestHostileInput::fileCutOffInACharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray mark("\xEF\xBB\xBF");
    QTest::newRow("UTF-8 mark, letter cut to one byte")
        << mark + "a\r\nb\xD0" << u"a\r\nb\uFFFD\r\n"_s;
    QTest::newRow("UTF-8 mark, emoji cut to three bytes")
        << mark + "a\r\n\xF0\x9F\x99" << u"a\r\n\uFFFD\uFFFD\uFFFD\r\n"_s;
    QTest::newRow("UTF-16 LE mark, letter cut to one byte")
        << utf16WithMark(u"a\r\nb"_s, QSysInfo::LittleEndian) + '\x30' << u"a\r\nb\uFFFD\r\n"_s;
    QTest::newRow("UTF-16 BE mark, emoji cut after its first unit and a byte")
        << utf16WithMark(u"a\r\n\U0001F642"_s, QSysInfo::BigEndian).chopped(1)
        << u"a\r\n\uFFFD\uFFFD\r\n"_s;
    QTest::newRow("no mark: every byte as the code page")
        << QByteArray("\xD0\xB0\r\nb\xD0") << u"Р°\r\nbР\r\n"_s;
}

// A file cut off in the middle of a character keeps a mark of it in the last line.
void TestHostileInput::fileCutOffInACharacter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    writeBytes(folder_->filePath(u"Обрыв.txt"_s), bytes);
    QCOMPARE(load(u"Обрыв.txt"_s).preview, std::optional<QString>(text));
    QCOMPARE(fileLineCount_, qint16(2));
}

void TestHostileInput::typedTextLoadsBackAsSaved_data()
{
    QTest::addColumn<QString>("text");
    // Windows-1251 bytes of these texts are valid UTF-8 of other texts.
    QTest::newRow("mojibake of a UTF-8 text") << u"РџСЂРёРІРµС‚\r\n"_s;
    QTest::newRow("two letters that read as one") << u"Рђ"_s;
    QTest::newRow("starts with U+FEFF") << u"\uFEFFВопрос\r\nОтвет\r\n"_s;
    QTest::newRow("starts with two U+FEFF") << u"\uFEFF\uFEFFa"_s;
    QTest::newRow("U+0098") << QString(u"x"_s + QChar(0x98) + u"y"_s);
    QTest::newRow("NUL character") << QString(u"a"_s + QChar(0) + u"b\r\n"_s);
    QTest::newRow("line ends only") << u"\r\n\r\n\r\n"_s;
    QTest::newRow("euro sign in the code page") << u"€ 5\r\n"_s;
}

void TestHostileInput::typedTextLoadsBackAsSaved()
{
    QFETCH(QString, text);
    QVERIFY(saveBlank(state_, u"Набранный"_s, text, prompts_));
    const SelectionBoxes loaded = load(u"Набранный.txt"_s);
    QCOMPARE(prompts_.shown().size(), 1);
    // A last line without its end gets one.
    const QString ended = text.endsWith(u"\r\n"_s) ? text : text + u"\r\n"_s;
    QCOMPARE(loaded.preview, std::optional<QString>(ended));
}

void TestHostileInput::savedInTheCodePageWhenTheTextFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("Cyrillic") << u"Физика"_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("less or equal sign") << u"a ≤ b"_s << false;
    QTest::newRow("emoji") << u"🙂"_s << false;
}

// "Сохранить" writes Windows-1251 when every character has a byte there, and
// UTF-8 behind its mark otherwise, so that no character is lost.
void TestHostileInput::savedInTheCodePageWhenTheTextFits()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QVERIFY(saveBlank(state_, u"Кодировка"_s, text, prompts_));
    const QString ended = text + u"\r\n"_s;
    const QByteArray expected =
        fits ? encodeWindows1251(ended).value() : QByteArray("\xEF\xBB\xBF") + ended.toUtf8();
    QCOMPARE(readBytes(folder_->filePath(u"Кодировка.txt"_s)), expected);
}

void TestHostileInput::markupNextToCharactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("odd");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("less or equal sign") << u"≤"_s << QByteArray("&#8804;");
    QTest::newRow("emoji") << u"🙂"_s << QByteArray("&#128578;");
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << QByteArray("&#65533;");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << QByteArray("&#65533;");
}

// A character the page's code page lacks becomes a reference; the markup
// right after it stays markup.
void TestHostileInput::markupNextToCharactersOutsideTheCodePage()
{
    QFETCH(QString, odd);
    QFETCH(QByteArray, written);
    QCOMPARE(encodePage(u"x"_s + odd + u"<b>ж</b>"_s), "x" + written + "<b>&#1078;</b>");
}

void TestHostileInput::longEditorTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("limitShown");
    QTest::newRow("one line of 100,000 characters")
        << QString(99998, u'ж') + u"\r\n"_s << 1 << false;
    QTest::newRow("100,000 characters, no line end") << QString(100000, u'x') << 1 << false;
    QTest::newRow("100,000 characters of short lines")
        << u"а\r\n"_s.repeated(33333) + u"а"_s << 41 << true;
    QTest::newRow("100,000 characters of line ends") << u"\r\n"_s.repeated(50000) << 41 << true;
    QTest::newRow("100,000 characters of LF") << QString(100000, u'\n') << 0 << false;
}

void TestHostileInput::longEditorTexts()
{
    QFETCH(QString, text);
    QFETCH(int, lineCount);
    QFETCH(bool, limitShown);
    QCOMPARE(text.size(), 100000);
    parseBlank(state_, lineBuffer_, text, prompts_);
    QCOMPARE(state_.LineCount, qint16(lineCount));
    QCOMPARE(prompts_.texts(), limitShown ? QStringList{LimitMessage} : QStringList{});
    if (lineCount == 1)
        QCOMPARE(state_.Items[1], QString(text).remove(u"\r\n"_s));

    // Saved whole, and loaded back whole unless it has more than 50 lines.
    prompts_ = ScriptedPrompts{};
    QVERIFY(saveBlank(state_, u"Длинный"_s, text, prompts_));
    const SelectionBoxes loaded = load(u"Длинный.txt"_s);
    QCOMPARE(prompts_.shown().size(), 1);
    // Only a last line without its end gets one.
    const QString saved = text.endsWith(u'\n') ? text : text + u"\r\n"_s;
    if (text.count(u'\n') + 1 > MaxBlankFileLines) {
        QCOMPARE(loaded.title, std::optional<QString>(TooBigTitle));
        QCOMPARE(decodeBlank(readBytes(folder_->filePath(u"Длинный.txt"_s))), saved);
    } else {
        QCOMPARE(loaded.preview, std::optional<QString>(saved));
    }
}

void TestHostileInput::questionOf100000Characters()
{
    QStringList lines = blankLines(2);
    lines[4] = QString(100000, u'щ');
    prompts_.queueText(u"2"_s);
    prompts_.queueYesNo(false);
    generate(u"Длинный вопрос"_s, crlfText(lines));
    const QString page = pageAsShown(readBytes(folder_->filePath(u"Длинный вопрос.htm"_s)));
    QVERIFY(page.contains(u"\r\n<LI><B id=Q1>"_s + lines[4] + u"</B> \r\n"_s));
    QVERIFY(page.contains(u"var k=[1,2]\r\n"_s));
}

void TestHostileInput::titles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed"); // empty when the title is usable
    for (const QChar c : u"\\/:*?\"<>|")
        QTest::addRow("forbidden %c", char(c.unicode()))
            << u"Тест "_s + c + u" 1"_s << u"Тест - 1"_s;
    QTest::newRow("tab") << u"a\tb"_s << u"a-b"_s;
    QTest::newRow("NUL") << QString(u"a"_s + QChar(0) + u"b"_s) << u"a-b"_s;
    QTest::newRow("line feed") << u"a\nb"_s << u"a-b"_s;
    QTest::newRow("DEL") << QString(u"a"_s + QChar(0x7F) + u"b"_s) << u"a-b"_s;
    QTest::newRow("C1 control NEL") << u"a\u0085b"_s << u"a-b"_s;
    QTest::newRow("Cyrillic") << u"Физика 7 класс"_s << QString();
    QTest::newRow("leading spaces") << u"  Физика"_s << QString();
    // Windows drops trailing spaces and dots from a name.
    QTest::newRow("spaces around") << u"  Физика  "_s << u"  Физика--"_s;
    // No name is proposed for a title of spaces only: the one typed is taken.
    QTest::newRow("spaces only") << u"   "_s << u"Итог"_s;
    QTest::newRow("trailing dot") << u"Итог."_s << u"Итог-"_s;
    // Device names Windows reserves, with or without an extension.
    QTest::newRow("device CON") << u"CON"_s << u"CON-"_s;
    QTest::newRow("device nul.txt") << u"nul.txt"_s << u"nul-.txt"_s;
    QTest::newRow("device Lpt3 before spaces and a dot") << u"Lpt3 .x"_s << u"Lpt3 -.x"_s;
    QTest::newRow("emoji") << u"Тест 🙂"_s << QString();
    QTest::newRow("leading dash") << u"-rf"_s << QString();
    QTest::newRow("two leading dashes") << u"--help"_s << QString();
    QTest::newRow("three dots") << u"..."_s << u"---"_s;
    QTest::newRow("right-to-left override") << u"\u202Etxt.exe"_s << QString();
}

// Each title through "Сохранить" and "Сгенерировать": a usable one names the
// files as it is; an unusable one writes no blank and proposes its usable form
// for the page, which keeps the title inside.
void TestHostileInput::titles()
{
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    const bool usable = proposed.isEmpty();
    QCOMPARE(isUsableFileName(title), usable);
    const QString text = crlfText(blankLines(1));

    QCOMPARE(saveBlank(state_, title, text, prompts_), usable);
    if (!usable) {
        QCOMPARE(prompts_.texts(), QStringList{UnusableTitleMessage});
        QCOMPARE(entries(folder_->path()), QStringList{});
    } else {
        QCOMPARE(entries(folder_->path()), QStringList{title + u".txt"_s});
        QCOMPARE(load(title + u".txt"_s).title, std::optional<QString>(title));
    }

    prompts_ = ScriptedPrompts{};
    prompts_.queueText(u"1"_s);
    if (!usable)
        prompts_.queueText(proposed);
    prompts_.queueYesNo(true);
    generate(title, text);
    // Without a title the name typed titles the page.
    const bool untitled = title.trimmed().isEmpty();
    if (!usable) {
        QCOMPARE(prompts_.shown()[1].text, UnusableNamePrompt);
        QCOMPARE(prompts_.shown()[1].defaultAnswer, untitled ? QString() : proposed);
    }
    const QString pageName = usable ? title : proposed;
    QCOMPARE(viewer_.opened, QStringList{folder_->path() + u'/' + pageName + u".htm"_s});
    const QString page = pageAsShown(readBytes(viewer_.opened.first()));
    QVERIFY(page.contains(u"<title>\r\n"_s + (untitled ? pageName : title) + u"\r\n</title>"_s));
}

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
