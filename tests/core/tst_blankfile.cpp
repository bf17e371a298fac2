/*
 * Writes blanks as real files into the fixture's folder, loads or saves them, and compares the
 * resulting bytes, state, selection boxes and prompts. Loading detects the encoding, splits the
 * text into lines, fills the numbered items and puts the text with CR LF ends into the state;
 * saving picks the code page or marked UTF-8 and reports failures through the prompts. The
 * round-trip test joins both halves, since what a save writes must load back unchanged. Refused
 * files are also covered, with what they may and may not alter.
 */
#include "blank/blankfile.h"
#include "blank/blanktext.h"
#include "blank/codepage.h"
#include "support/corefixture.h"
#include "support/filesizelimit.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Only for text the code page can hold, since the encoded value is taken without asking whether
// there is one.
QByteArray cp1251(const QString& text)
{
    return encodeWindows1251(text).value();
}

// The end follows the last line as well, so two lines give two ends and an empty list gives no
// bytes.
QByteArray joined(const QStringList& lines, const char* end)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp1251(line) + end;
    return bytes;
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << u"Строка "_s + QString::number(n);
    return lines;
}

} // namespace

// The fixture supplies the folder, the state, the line count and the scripted prompts. Tests of
// refused files rely on its starting values, a line count of 0 and the text "earlier blank", to
// show that nothing was replaced.
class TestBlankFile : public CoreFixture {
    Q_OBJECT

private Q_SLOTS:
    void loadsAcceptedFiles_data();
    void loadsAcceptedFiles();
    void tooManyLinesIsNotABlank_data();
    void tooManyLinesIsNotABlank();
    void hugeFilesAnsweredAtOnce_data();
    void hugeFilesAnsweredAtOnce();
    void otherExtensionsArePassedOver_data();
    void otherExtensionsArePassedOver();
    void unreadableFilesAreReported_data();
    void unreadableFilesAreReported();
    void hookRunsAfterEachLine();

    void savesUnderTheTitle();
    void saveKeepsCharactersOutsideTheCodePage();
    void savedBlankLoadsBack_data();
    void savedBlankLoadsBack();
    void unusableTitleIsNotSaved_data();
    void unusableTitleIsNotSaved();
    void failedSaveLeavesOldFile_data();
    void failedSaveLeavesOldFile();
};

void TestBlankFile::loadsAcceptedFiles_data()
{
    // Each row pairs the raw bytes of a file with the lines expected from it. Up to 50 lines are
    // accepted, whichever of the three line ends they use.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QStringList forty = numberedLines(40);
    const QStringList blank = blankLines(2);
    QTest::newRow("40 lines, CR LF") << joined(forty, "\r\n") << forty;
    QTest::newRow("45 lines kept whole") << joined(numberedLines(45), "\r\n") << numberedLines(45);
    QTest::newRow("50 lines") << joined(numberedLines(50), "\r\n") << numberedLines(50);
    QTest::newRow("lone CR") << joined(blank, "\r") << blank;
    QTest::newRow("LF only") << joined(blank, "\n") << blank;
    // Here CR LF, a lone CR and a lone LF each end one line, and the unended rest counts as the
    // fourth.
    QTest::newRow("mixed ends") << cp1251(u"а\r\nб\rв\nг"_s)
                                << QStringList{u"а"_s, u"б"_s, u"в"_s, u"г"_s};
    QTest::newRow("last line unended") << cp1251(u"а\r\nб"_s) << QStringList{u"а"_s, u"б"_s};
    QTest::newRow("empty lines count")
        << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{u"a"_s, u""_s, u""_s, u"b"_s};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("UTF-8 with mark")
        << QByteArray("\xEF\xBB\xBF") + u"Вопрос 1\r\nОтвет ≤\r\n"_s.toUtf8()
        << QStringList{u"Вопрос 1"_s, u"Ответ ≤"_s};
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBFabc"
    // would be read as one escape, not as a byte and three letters.
    QTest::newRow("mark is not part of the first line") << QByteArray("\xEF\xBB\xBF"
                                                                      "abc\r\n")
                                                        << QStringList{u"abc"_s};
    QTest::newRow("UTF-8 without mark")
        << QByteArray("Вопрос ≤ 2\r\nОтвет\r\n") << QStringList{u"Вопрос ≤ 2"_s, u"Ответ"_s};
    QTest::newRow("ASCII only") << QByteArray("2+2?\r\n4\r\n") << QStringList{u"2+2?"_s, u"4"_s};
    // C2 opens a two-byte UTF-8 sequence, but EE cannot continue one, so the whole file is read in
    // the code page instead.
    QTest::newRow("invalid UTF-8 read as the code page")
        << QByteArray("\xC2\xEE\xEF\xF0\xEE\xF1\r\n") << QStringList{u"Вопрос"_s};
    // The length is given because a QByteArray made from a bare literal would stop at the NUL.
    QTest::newRow("NUL bytes kept")
        << QByteArray("a\0b\r\n", 5) << QStringList{QString(u"a"_s + QChar(0) + u"b"_s)};
    // 98 is no valid UTF-8 on its own, so the code page applies; the byte it leaves unassigned
    // becomes the character with the same number instead of being lost.
    QTest::newRow("byte the code page leaves unassigned")
        << QByteArray("x\x98y\r\n") << QStringList{QString(u"x"_s + QChar(0x98) + u"y"_s)};

    // The emoji takes two UTF-16 units, so both byte orders are also tested on a surrogate pair
    // that must stay together.
    const QString unicodeText = u"Вопрос 1\r\nОтвет ≤ 🙂\r\n"_s;
    const QStringList unicodeLines{u"Вопрос 1"_s, u"Ответ ≤ 🙂"_s};
    QTest::newRow("UTF-16 LE with mark, Notepad's Unicode")
        << utf16WithMark(unicodeText, QSysInfo::LittleEndian) << unicodeLines;
    QTest::newRow("UTF-16 BE with mark, Unicode big endian")
        << utf16WithMark(unicodeText, QSysInfo::BigEndian) << unicodeLines;
    QTest::newRow("UTF-16 mixed ends") << utf16WithMark(u"а\r\nб\rв\nг"_s, QSysInfo::LittleEndian)
                                       << QStringList{u"а"_s, u"б"_s, u"в"_s, u"г"_s};
    // A unit 0D 0A (or 0A 0D) is one character, not a line end.
    QTest::newRow("UTF-16 unit made of line-end bytes")
        << utf16WithMark(u"a\u0D0Ab\u0A0Dc\r\n"_s, QSysInfo::LittleEndian)
        << QStringList{u"a\u0D0Ab\u0A0Dc"_s};
    // A mark without text counts as an empty file and gives no lines, not one empty line.
    QTest::newRow("UTF-16 mark only") << QByteArray("\xFF\xFE") << QStringList{};
    // Only the first mark is removed. The second is an ordinary character and stays at the start
    // of line one.
    QTest::newRow("UTF-16 second mark belongs to the text")
        << utf16WithMark(u"\uFEFFa\r\n"_s, QSysInfo::BigEndian) << QStringList{u"\uFEFFa"_s};
    // The single byte after the last whole unit turns into one replacement character at the end of
    // the unended line.
    QTest::newRow("UTF-16 cut off inside a unit")
        << utf16WithMark(u"а\r\nб"_s, QSysInfo::LittleEndian) + '\x04'
        << QStringList{u"а"_s, u"б\uFFFD"_s};
    QTest::newRow("UTF-16 mark and one stray byte")
        << QByteArray("\xFE\xFF\x04") << QStringList{u"\uFFFD"_s};
    // The two halves would form one character if adjacent, but the letter between them leaves both
    // unpaired, so each is replaced separately.
    QTest::newRow("UTF-16 lone surrogates")
        << utf16WithMark(QString(u"a"_s + QChar(0xD83D) + u"b"_s + QChar(0xDE42) + u"\r\n"_s),
                         QSysInfo::LittleEndian)
        << QStringList{u"a\uFFFDb\uFFFD"_s};
    QTest::newRow("UTF-16 NUL unit kept")
        << utf16WithMark(QString(u"a"_s + QChar(0) + u"b"_s), QSysInfo::BigEndian)
        << QStringList{QString(u"a"_s + QChar(0) + u"b"_s)};
}

void TestBlankFile::loadsAcceptedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    writeBytes(folder_->filePath(u"Физика.txt"_s), bytes);
    const SelectionBoxes boxes = load(u"Физика.txt"_s);
    // The cast is needed because QCOMPARE wants both sides to have the same type, and the count is
    // a qint16.
    QCOMPARE(fileLineCount_, qint16(lines.size()));
    QCOMPARE(state_.BlankPath, folder_->path() + u"/Физика.txt"_s);
    QCOMPARE(boxes.title, std::optional<QString>(u"Физика"_s));
    // The preview and the stored text have CR LF ends whatever the file used, and an unended last
    // line gains one.
    QCOMPARE(boxes.preview, std::optional<QString>(crlfText(lines)));
    QCOMPARE(state_.BlankText, crlfText(lines));
    // Items are numbered from 1 and the list from 0. Only the first 40 lines reach the items, even
    // when 45 or 50 are counted and kept in the text.
    for (int n = 1; n <= qMin(40, int(lines.size())); ++n)
        QCOMPARE(state_.Items[n], lines[n - 1]);
    if (lines.size() > 40)
        QVERIFY(state_.Items[41].isEmpty());
    QVERIFY(prompts_.shown().isEmpty());
}

void TestBlankFile::tooManyLinesIsNotABlank_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 51 is the smallest refused count, one above the 50 that still load.
    QTest::newRow("51 lines") << joined(numberedLines(51), "\r\n");
    QTest::newRow("5000 lines") << joined(numberedLines(5000), "\r\n");
    QTest::newRow("51 lines UTF-16 LE")
        << utf16WithMark(crlfText(numberedLines(51)), QSysInfo::LittleEndian);
    QTest::newRow("51 lines UTF-16 BE, LF only")
        << utf16WithMark(numberedLines(51).join(u'\n'), QSysInfo::BigEndian);
}

void TestBlankFile::tooManyLinesIsNotABlank()
{
    QFETCH(QByteArray, bytes);
    writeBytes(folder_->filePath(u"long.txt"_s), bytes);
    const SelectionBoxes boxes = load(u"long.txt"_s);
    QCOMPARE(boxes.title, std::optional<QString>(TooBigTitle));
    QCOMPARE(boxes.preview, std::optional<QString>(QString()));
    // The refused text never replaces the earlier blank, although the items below have already
    // been overwritten.
    QCOMPARE(state_.BlankText, u"earlier blank\r\n"_s);
    // Reading stops at the first line over the limit, so a file of 5000 lines also reports 51.
    QCOMPARE(fileLineCount_, qint16(51));
    const QStringList expected = numberedLines(40);
    // Items are filled while the lines are read, before the file is known to be too long, so the
    // first 40 hold its text.
    for (int n = 1; n <= 40; ++n)
        QCOMPARE(state_.Items[n], expected[n - 1]);
}

void TestBlankFile::hugeFilesAnsweredAtOnce_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("start");
    // The cast comes before the shift because 4 << 30 does not fit an int.
    QTest::newRow("4 GiB sparse") << (qint64(4) << 30) << QByteArray("Вопрос\r\n");
    // The length of 64 also marks this row for the test body, which fills the file when it sees
    // it. Another row with a 64-byte start would be filled as well.
    QTest::newRow("one endless line") << (qint64(3) << 20) << QByteArray(64, 'x');
    // One byte over the limit is the smallest size refused for its length; this file has too few
    // line ends to fail on its line count.
    QTest::newRow("just over 1 MiB") << MaxBlankFileBytes + 1 << QByteArray("a\r\n");
    // The limit counts bytes, not the half as many UTF-16 characters.
    QTest::newRow("UTF-16 just over 1 MiB")
        << MaxBlankFileBytes + 1 << utf16WithMark(u"a\r\n"_s, QSysInfo::LittleEndian);
}

void TestBlankFile::hugeFilesAnsweredAtOnce()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, start);
    const QString path = folder_->filePath(u"huge.txt"_s);
    writeBytes(path, start);
    QFile file(path);
    // Growing the file this way writes no data, so on file systems with sparse files even 4 GiB
    // costs hardly any time or space.
    QVERIFY(file.resize(size));
    // Opening for writing empties the file again, then three chunks of 1 MiB bring it back to 3
    // MiB. The size must stay a multiple of the chunk for it to match.
    if (start.size() == 64) {
        // Fill the endless line for real, not as a hole of NUL bytes.
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1 << 20, 'x');
        for (qint64 written = 0; written < size; written += chunk.size())
            QCOMPARE(file.write(chunk), qint64(chunk.size()));
        file.close();
    }
    const SelectionBoxes boxes = load(u"huge.txt"_s);
    QCOMPARE(boxes.title, std::optional<QString>(TooBigTitle));
    QCOMPARE(boxes.preview, std::optional<QString>(QString()));
    QCOMPARE(state_.BlankText, u"earlier blank\r\n"_s);
    // The exact count depends on whether the size or the line count stops the reading, so only its
    // range is fixed.
    QVERIFY(fileLineCount_ >= 1 && fileLineCount_ <= 51);
    // Even a line without an end may not pull more than the limit plus one into memory.
    QVERIFY(state_.Items[1].size() <= MaxBlankFileBytes + 1);
}

void TestBlankFile::otherExtensionsArePassedOver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("picture") << u"картинка.bmp"_s << false;
    QTest::newRow("no extension") << u"README"_s << false;
    QTest::newRow("upper-case TXT") << u"ТЕСТ.TXT"_s << true;
    QTest::newRow("mixed-case Txt") << u"тест.Txt"_s << true;
    // The last three letters decide, in any case and with or without a dot before them.
    QTest::newRow("ends in txt without dot") << u"mytxt"_s << true;
}

void TestBlankFile::otherExtensionsArePassedOver()
{
    QFETCH(QString, name);
    QFETCH(bool, loaded);
    writeBytes(folder_->filePath(name), "line\r\n");
    // A marker in the first item shows whether the load wrote there: a loaded file replaces it, a
    // file passed over leaves it.
    state_.Items[1] = u"kept"_s;
    const SelectionBoxes boxes = load(name);
    // The clicked path is stored even when the file is not read as a blank.
    QCOMPARE(state_.BlankPath, folder_->path() + u'/' + name);
    if (loaded) {
        QCOMPARE(fileLineCount_, qint16(1));
        QCOMPARE(state_.Items[1], u"line"_s);
        // Four characters are cut off without checking for a dot, so "mytxt" gets the title "m".
        QCOMPARE(boxes.title, std::optional<QString>(name.chopped(4)));
        return;
    }
    QCOMPARE(fileLineCount_, qint16(0));
    QCOMPARE(state_.Items[1], u"kept"_s);
    QCOMPARE(state_.BlankText, u"earlier blank\r\n"_s);
    // Boxes without a value mean that the form leaves its fields as they are, unlike an empty
    // string, which clears them.
    QVERIFY(!boxes.title && !boxes.preview);
    QVERIFY(prompts_.shown().isEmpty());
}

void TestBlankFile::unreadableFilesAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setUp");
    // With "none" no file is created at all, so the load meets a name that does not exist.
    QTest::newRow("vanished before the click") << u"пропал.txt"_s << u"none"_s;
    QTest::newRow("turned into a folder") << u"папка.txt"_s << u"folder"_s;
    // 304 characters are more than the 255 that common file systems allow in a name.
    QTest::newRow("name too long") << QString(300, u'я') + u".txt"_s << u"none"_s;
}

void TestBlankFile::unreadableFilesAreReported()
{
    QFETCH(QString, name);
    QFETCH(QString, setUp);
    if (setUp == u"folder")
        QVERIFY(QDir(folder_->path()).mkdir(name));
    const SelectionBoxes boxes = load(name);
    QCOMPARE(prompts_.shown().size(), 1);
    const ScriptedPrompts::Shown& report = prompts_.shown().first();
    QCOMPARE(report.caption, u"Error"_s);
    QCOMPARE(report.icon, Prompts::Icon::Information);
    const QString reportStart =
        u"Заготовка не прочитана: "_s + QDir::toNativeSeparators(path(name)) + u"\r\n"_s;
    QVERIFY2(report.text.startsWith(reportStart), qPrintable(report.text));
    // The reason comes from the system and varies in wording, so the test only asks that some text
    // follows the path.
    QVERIFY2(report.text.size() > reportStart.size(), "no description of the failure");
    // Both boxes keep the earlier blank, so its title and text stay together.
    QVERIFY(!boxes.title);
    QVERIFY(!boxes.preview);
    QCOMPARE(state_.BlankText, u"earlier blank\r\n"_s);
    QCOMPARE(fileLineCount_, qint16(0));
}

void TestBlankFile::hookRunsAfterEachLine()
{
    writeBytes(folder_->filePath(u"t.txt"_s), joined(numberedLines(12), "\r\n"));
    QList<int> countsSeen;
    // The loader is called directly to pass a hook of its own. The hook reads the count by
    // reference, so the list shows that the count rises before each call and that no call comes
    // after the last line.
    loadClickedFile(state_, fileLineCount_, u"t.txt"_s, prompts_,
                    [&] { countsSeen.append(fileLineCount_); });
    QCOMPARE(countsSeen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

void TestBlankFile::savesUnderTheTitle()
{
    QVERIFY(saveBlank(state_, u"Физика"_s, u"Вопрос\r\nОтвет\r\n"_s, prompts_));
    const QString path = folder_->path() + u"/Физика.txt"_s;
    QCOMPARE(state_.BlankPath, path);
    // The text already ends with a line end, so none is added.
    QCOMPARE(readBytes(path), cp1251(u"Вопрос\r\nОтвет\r\n"_s));
    // The notice names the path without its extension, while the file and BlankPath carry ".txt".
    QCOMPARE(prompts_.texts(),
             QStringList{u"Введенный тест будет сохранен в виде текстового файла \r\n"_s +
                         QDir::toNativeSeparators(folder_->path() + u"/Физика"_s) +
                         u"\r\nВдальнейшем работа с ним может быть продолжена"_s});
    QCOMPARE(prompts_.shown().first().caption, QString());
}

void TestBlankFile::saveKeepsCharactersOutsideTheCodePage()
{
    // One character outside the code page switches the whole file to UTF-8 with a mark. The
    // missing last line end is added here too.
    QVERIFY(saveBlank(state_, u"Неравенства"_s, u"a ≤ b 🙂"_s, prompts_));
    QCOMPARE(readBytes(folder_->filePath(u"Неравенства.txt"_s)),
             QByteArray("\xEF\xBB\xBF") + u"a ≤ b 🙂\r\n"_s.toUtf8());
}

void TestBlankFile::savedBlankLoadsBack_data()
{
    QTest::addColumn<QString>("text");     // as the editor hands it over
    QTest::addColumn<QByteArray>("saved"); // what the first save writes
    QTest::addColumn<int>("lines");
    // What a save writes once the text went through a load; empty: as saved.
    QTest::addColumn<QByteArray>("resaved");

    const QByteArray mark("\xEF\xBB\xBF");
    const QString three = crlfText(blankLines(3));
    QTest::newRow("code page") << three << cp1251(three) << 12 << QByteArray();
    const QString outside = u"x² ≤ 4\r\nда\r\nнет\r\n🙂\r\n"_s;
    QTest::newRow("outside the code page")
        << outside << mark + outside.toUtf8() << 4 << QByteArray();
    QTest::newRow("unended last line")
        << u"а\r\nб"_s << cp1251(u"а\r\nб\r\n"_s) << 2 << QByteArray();
    // In the code page these start with the bytes of a UTF-16 mark, so they are kept as UTF-8.
    for (const QString& start : {u"яю"_s, u"юя"_s}) {
        // These letters are FF and FE in the code page: one order gives the little-endian mark,
        // the other the big-endian one, and a load would take the file for UTF-16.
        const QString text = start + u"А\r\nб\r\n"_s;
        QTest::addRow("starts with %s", qPrintable(start))
            << text << mark + text.toUtf8() << 2 << QByteArray();
    }
    // A blank saved before saves stopped adding a line end keeps its empty last
    // line, neither losing it nor gaining another.
    QTest::newRow("empty last line, as saves used to write")
        << u"Вопрос\r\nОтвет\r\n\r\n"_s << cp1251(u"Вопрос\r\nОтвет\r\n\r\n"_s) << 3
        << QByteArray();
    // Two ends make two empty lines. The text already finishes with an end, so nothing is added.
    QTest::newRow("line ends only") << u"\r\n\r\n"_s << QByteArray("\r\n\r\n") << 2 << QByteArray();
    // Empty text has no line end and receives one, so it loads back as one empty line, not as
    // none.
    QTest::newRow("empty text") << QString() << QByteArray("\r\n") << 1 << QByteArray();
    // Lone ends come only from elsewhere than the editor; a load makes them CR LF.
    QTest::newRow("ends with a lone CR")
        << u"а\rб\r"_s << cp1251(u"а\rб\r"_s) << 2 << cp1251(u"а\r\nб\r\n"_s);
    QTest::newRow("ends with a lone LF")
        << u"а\r\nб\n"_s << cp1251(u"а\r\nб\n"_s) << 2 << cp1251(u"а\r\nб\r\n"_s);
}

// Save, click the saved file, take it into the editor and save again, several
// times: the file keeps its bytes and its lines, so neither the file nor the
// proposed question count grows.
void TestBlankFile::savedBlankLoadsBack()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    QFETCH(int, lines);
    QFETCH(QByteArray, resaved);
    const QString path = folder_->filePath(u"Круг.txt"_s);
    QVERIFY(saveBlank(state_, u"Круг"_s, text, prompts_));
    QCOMPARE(readBytes(path), saved);

    // The first round may still turn lone ends into CR LF; the later rounds show that the bytes
    // then stay the same.
    for (int round = 1; round <= 3; ++round) {
        const SelectionBoxes boxes = load(u"Круг.txt"_s);
        QCOMPARE(fileLineCount_, qint16(lines));
        QCOMPARE(boxes.preview, std::optional<QString>(state_.BlankText));
        QVERIFY(saveBlank(state_, u"Круг"_s, state_.BlankText, prompts_));
        QCOMPARE(readBytes(path), resaved.isEmpty() ? saved : resaved);
    }
}

void TestBlankFile::unusableTitleIsNotSaved_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << QString();
    // Joined to the folder path, this title would put the file into the parent folder, which is
    // why the test looks there too.
    QTest::newRow("slash escapes the folder") << u"../вне"_s;
    QTest::newRow("question mark") << u"Что?"_s;
    QTest::newRow("dot dot") << u".."_s;
}

void TestBlankFile::unusableTitleIsNotSaved()
{
    QFETCH(QString, title);
    QVERIFY(!saveBlank(state_, title, u"a\r\n"_s, prompts_));
    // The whole list is compared, so the notice about saving must not appear before the refusal.
    QCOMPARE(
        prompts_.texts(),
        QStringList{
            u"Название теста не может быть пустым и не может содержать символы \\ / : * ? \" < > |"_s});
    QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{});
    QCOMPARE(QDir(folder_->path() + u"/.."_s).exists(u"вне.txt"_s), false);
}

void TestBlankFile::failedSaveLeavesOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("disk refuses the write") << u"size limit"_s;
    QTest::newRow("folder removed after it was chosen") << u"removed"_s;
    QTest::newRow("folder is a file") << u"file"_s;
    QTest::newRow("title names a folder") << u"folder"_s;
    QTest::newRow("title too long") << u"long"_s;
}

void TestBlankFile::failedSaveLeavesOldFile()
{
    QFETCH(QString, fault);
    QString title = u"Физика"_s;
    const QByteArray old = "old blank\r\n";
    writeBytes(folder_->filePath(title + u".txt"_s), old);
    // 4000 letters take 4000 bytes in the code page, far more than the limit of 100 used below.
    const QString text = QString(4000, u'ж');
    // Starts as true so that the test fails unless a save really ran and returned false.
    bool saved = true;
    if (fault == u"size limit") {
        if (!FileSizeLimit::Available)
            QSKIP("this system has no file size limit for a process");
        // The limit object lives only in this block, around the save, while the old file is
        // written before it and read back after it.
        FileSizeLimit limit(100);
        saved = saveBlank(state_, title, text, prompts_);
    } else {
        // The save appends the title straight to WorkFolder, so the replacement paths must end
        // with a slash.
        if (fault == u"removed")
            state_.WorkFolder = folder_->path() + u"/gone/"_s;
        if (fault == u"file") {
            writeBytes(folder_->filePath(u"plain"_s), "x");
            state_.WorkFolder = folder_->path() + u"/plain/"_s;
        }
        if (fault == u"folder") {
            title = u"Папка"_s;
            // A folder that already has the target's full name leaves no place for the file.
            QVERIFY(QDir(folder_->path()).mkdir(title + u".txt"_s));
        }
        if (fault == u"long")
            title = QString(200, u'я');
        saved = saveBlank(state_, title, text, prompts_);
    }
    QVERIFY(!saved);
    // The notice about saving comes first and the error second, so the failure is looked for in
    // the last prompt.
    QCOMPARE(prompts_.shown().size(), 2);
    QCOMPARE(prompts_.shown().last().caption, u"Error"_s);
    const QString reportStart = u"Заготовка не записана: "_s +
                                QDir::toNativeSeparators(state_.WorkFolder + title + u".txt"_s) +
                                u"\r\n"_s;
    const QString report = prompts_.shown().last().text;
    QVERIFY2(report.startsWith(reportStart), qPrintable(report));
    QVERIFY2(report.size() > reportStart.size(), "no description of the failure");
    QCOMPARE(readBytes(folder_->filePath(u"Физика.txt"_s)), old);
    QStringList expected{u"Физика.txt"_s};
    if (fault == u"file")
        expected.append(u"plain"_s);
    if (fault == u"folder")
        expected.append(u"Папка.txt"_s);
    expected.sort();
    // Hidden entries are listed too, so that a temporary file left behind by the failed save would
    // show up.
    QStringList present =
        QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Both lists are sorted the same way because the order of entryList need not match that of
    // QStringList.
    present.sort();
    QCOMPARE(present, expected);
}

QTEST_GUILESS_MAIN(TestBlankFile)
#include "tst_blankfile.moc"
