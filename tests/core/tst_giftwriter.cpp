// The questions in GIFT over a table of blanks that hold every character GIFT
// reads as syntax, markup and text a teacher types, and pictures taken in as
// for the page. Each file is also written into the folder named by
// VOPRONIK_GIFT_FILES with index.json listing the blank's title and
// questions (with the pictures inside), and the picture files the questions
// carry beside it, for check_gift_files.py to read back as Moodle would.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "blank/module1.h"
#include "lms/giftwriter.h"
#include "pictures/embeddedpictures.h"
#include "support/fixtures.h"
#include "support/picturefiles.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One block of a blank: the question, the right answer, two wrong ones.
QStringList block(const QString& question, const QString& right, const QString& wrong1,
                  const QString& wrong2)
{
    return {question, right, wrong1, wrong2};
}

// The state as the editing window leaves it for the command: the title, the
// blank parsed from the editor's text, the count the teacher chose.
Module1 stateFor(const QString& title, const QStringList& lines, int count)
{
    Module1 state;
    state.TestTitle = title;
    ScriptedPrompts prompts;
    QString lineBuffer;
    parseBlank(state, lineBuffer, crlfText(lines), prompts);
    state.QuestionCount = static_cast<qint16>(count);
    return state;
}

QJsonObject indexEntry(const QString& file, const Module1& state, const GiftItems& items)
{
    QJsonArray questions;
    for (int q = 0; q < state.QuestionCount; ++q) {
        QJsonArray texts;
        for (int slot = 1; slot <= 4; ++slot)
            texts.append(items[4 * q + slot]);
        questions.append(texts);
    }
    return {{u"file"_s, file}, {u"title"_s, state.TestTitle}, {u"questions"_s, questions}};
}

} // namespace

class TestGiftWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void escaping_data();
    void escaping();
    void blanksReadBack_data();
    void blanksReadBack();
    void picturesReadBack_data();
    void picturesReadBack();
    void exampleGivesTheGoldenFile();

private:
    // Writes the file for the Python reader and lists it with its blank, and
    // with the picture files whose bytes its questions carry.
    void keepForTheReader(const QByteArray& gift, const Module1& state, const GiftItems& items,
                          const QStringList& pictures = {});

    std::optional<QTemporaryDir> scratch_;
    QString folder_;
    QJsonArray index_;
};

void TestGiftWriter::initTestCase()
{
    folder_ = qEnvironmentVariable("VOPRONIK_GIFT_FILES");
    if (folder_.isEmpty()) {
        scratch_.emplace();
        QVERIFY(scratch_->isValid());
        folder_ = scratch_->path();
    }
    QDir(folder_).removeRecursively();
    QVERIFY(QDir().mkpath(folder_));
}

void TestGiftWriter::cleanupTestCase()
{
    writeBytes(folder_ + u"/index.json"_s, QJsonDocument(index_).toJson());
}

void TestGiftWriter::keepForTheReader(const QByteArray& gift, const Module1& state,
                                      const GiftItems& items, const QStringList& pictures)
{
    const QString number = QString::number(index_.size() + 1);
    const QString file = number + u".gift.txt"_s;
    writeBytes(folder_ + u'/' + file, gift);
    QJsonObject entry = indexEntry(file, state, items);
    QJsonArray copies;
    for (const QString& picture : pictures) {
        const QString copy = number + u'-' + QString::number(copies.size() + 1) + u'-' +
                             QFileInfo(picture).fileName();
        QVERIFY(QFile::copy(picture, folder_ + u'/' + copy));
        copies.append(copy);
    }
    entry.insert(u"pictures"_s, copies);
    index_.append(entry);
}

void TestGiftWriter::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("tilde") << u"~"_s << u"\\~"_s;
    QTest::newRow("equals") << u"="_s << u"\\="_s;
    QTest::newRow("hash") << u"#"_s << u"\\#"_s;
    QTest::newRow("open brace") << u"{"_s << u"\\{"_s;
    QTest::newRow("close brace") << u"}"_s << u"\\}"_s;
    QTest::newRow("colon") << u":"_s << u"\\:"_s;
    QTest::newRow("backslash") << u"\\"_s << u"\\\\"_s;
    QTest::newRow("a run of each")
        << u"~~==##{{}}::\\\\"_s << u"\\~\\~\\=\\=\\#\\#\\{\\{\\}\\}\\:\\:\\\\\\\\"_s;
    QTest::newRow("an escape already there") << u"\\:"_s << u"\\\\\\:"_s;
    QTest::newRow("backslash n is no line break") << u"C:\\new"_s << u"C\\:\\\\new"_s;
    QTest::newRow("in a formula") << u"a<sup>2</sup> = b"_s << u"a<sup>2</sup> \\= b"_s;
    QTest::newRow("plain text") << u"Столица России? «Ёлки» & 😀"_s
                                << u"Столица России? «Ёлки» & 😀"_s;
    QTest::newRow("percent and brackets stay") << u"50% [a]"_s << u"50% [a]"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestGiftWriter::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(giftEscaped(text), escaped);
}

void TestGiftWriter::blanksReadBack_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");

    QTest::newRow("one question") << u"Физика"_s << blankLines(1) << 1;
    QTest::newRow("ten questions, a title with :: and braces")
        << u"Итог ::{10}:: {тест}"_s << blankLines(10) << 10;
    QTest::newRow("three of ten") << u"Физика"_s << blankLines(10) << 3;
    QTest::newRow("no questions") << u"Физика"_s << blankLines(2) << 0;

    const QList<std::pair<const char*, QString>> syntax{
        {"tilde", u"~"_s},       {"equals", u"="_s}, {"hash", u"#"_s},      {"open brace", u"{"_s},
        {"close brace", u"}"_s}, {"colon", u":"_s},  {"backslash", u"\\"_s}};
    for (const auto& [name, c] : syntax) {
        QTest::addRow("%s alone and in runs", name)
            << u"Тест "_s + c << block(c, c + c + c, u"до"_s + c + u"после"_s, c + u" в начале"_s)
            << 1;
    }
    QTest::newRow("all of GIFT's syntax together")
        << u"~=#{}:\\"_s
        << block(u"~=#{}:\\ и ещё \\~=#{}:\\"_s, u"\\\\"_s, u"::"_s, u"\\:\\n\\{"_s) +
               block(u"}{ #### -> ::имя:: {=a ~b}"_s, u"=верно"_s, u"~неверно"_s, u"#отзыв"_s)
        << 2;
    QTest::newRow("the formula that became six answers")
        << u"Степени"_s
        << block(u"<b>Теорема Пифагора.</b> a<sup>2</sup> + b<sup>2</sup> = c<sup>2</sup>?"_s,
                 u"<i>a</i><sup>2</sup> + <i>b</i><sup>2</sup> = <i>c</i><sup>2</sup>"_s,
                 u"<i>a</i> + <i>b</i> = <i>c</i>"_s, u"a = b = c"_s)
        << 1;
    QTest::newRow("markup")
        << u"x<sup>2</sup> и H<sub>2</sub>O"_s
        << block(u"<a href=\"http://example.org/?a=1&b=2#c\">Ссылка</a>: что это?"_s,
                 u"<b>жирный</b>"_s, u"<span style=\"color: red\">красный</span>"_s, u"<br>"_s)
        << 1;
    QTest::newRow("a question that is only markup")
        << u"Рисунок"_s
        << block(u"<img src=\"рисунок.png\" alt=\"\">"_s, u"да"_s, u"нет"_s, u"<hr>"_s) << 1;
    QTest::newRow("ampersands") << u"Tom & Jerry &amp;"_s
                                << block(u"Tom & Jerry &amp; &#1060; &nbsp;?"_s, u"&"_s, u"&&"_s,
                                         u"&#x41;"_s)
                                << 1;
    QTest::newRow("quotes") << u"«Ёлки» \"двойные\" 'одинарные'"_s
                            << block(u"Кто сказал «Поехали!»?"_s, u"\"Гагарин\""_s, u"'Титов'"_s,
                                     u"„Королёв“"_s)
                            << 1;
    const QString emojiQuestion = u"Что это: 🧪?"_s;
    const QString emojiAnswer = u"👩‍🏫 учитель"_s;
    QTest::newRow("emoji") << u"Тест 😀 🧪"_s
                           << block(emojiQuestion, emojiAnswer, u"✓"_s, u"😀😀"_s) << 1;
    // Moodle reads a leading %n% as a weight and [format] as a format.
    QTest::newRow("answers that start as weights and formats")
        << u"Проценты"_s
        << block(u"[plain] Сколько процентов?"_s, u"%100%"_s, u"%50% половина"_s, u"  %25%"_s) +
               block(u"Формат?"_s, u"[html]a"_s, u"[plain]b"_s, u"[markdown] c"_s)
        << 2;
    QTest::newRow("lines that look like comments")
        << u"// Комментарий?"_s << block(u"// не комментарий"_s, u"//"_s, u"////x"_s, u"/"_s) << 1;
    QTest::newRow("spaces and tabs around")
        << u"  Пробелы  "_s << block(u"  вопрос\t"_s, u" ответ "_s, u"\tнет\t"_s, u"нет  "_s) << 1;
    QTest::newRow("empty title") << QString() << blankLines(2) << 2;
    QTest::newRow("title with a line break and a tab")
        << u"Итог\nчетверти\t2"_s << blankLines(1) << 1;
}

void TestGiftWriter::blanksReadBack()
{
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    const Module1 state = stateFor(title, lines, count);
    const QByteArray gift = renderGift(state, state.Items);

    QStringDecoder strictUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = strictUtf8.decode(gift);
    QVERIFY(!strictUtf8.hasError());
    QVERIFY(!gift.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(gift.count("\r\n"), gift.count('\n'));
    QCOMPARE(gift.count('\r'), gift.count('\n'));
    // Five lines a question and an empty one between questions.
    QCOMPARE(gift.count('\n'), count == 0 ? 0 : 6 * count - 1);
    QCOMPARE(decoded.count(u"\r\n::"_s) + (decoded.startsWith(u"::"_s) ? 1 : 0), count);
    keepForTheReader(gift, state, state.Items);
}

// A blank's folder holds a picture of each format; the blank's markup names
// them as a teacher does. The file carries each picture the page would
// carry, as the same data: URI, and names the file where the page does.
void TestGiftWriter::picturesReadBack_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("carried"); // the files whose bytes the questions carry

    QStringList inQuestion = blankLines(1);
    inQuestion[0] = u"Что на картинке? <img src=\"pic.png\" alt=\"Картинка: 3 × 2\">"_s;
    QTest::newRow("in a question") << inQuestion << QStringList{u"pic.png"_s};

    QStringList inAnswer = blankLines(2);
    inAnswer[5] = u"<IMG SRC='pic.gif' ALT='верно'>"_s;
    inAnswer[7] = u"<img src=pic.svg>"_s;
    QTest::newRow("in answers, right and wrong")
        << inAnswer << QStringList{u"pic.gif"_s, u"pic.svg"_s};

    QStringList everywhere = blankLines(2);
    for (int line = 0; line < 8; ++line) {
        const PictureFile& file = pictureFiles()[line % pictureFiles().size()];
        everywhere[line] =
            u"<img src=\""_s + file.name + u"\" alt=\"a=b: {c}\"> № "_s + QString::number(line);
    }
    QStringList eachFile;
    for (int line = 0; line < 8; ++line)
        eachFile.append(pictureFiles()[line % pictureFiles().size()].name);
    QTest::newRow("every format, in every line") << everywhere << eachFile;

    QStringList left = blankLines(1);
    left[0] = u"<img src=\"nothere.png\"> <img src=\"http://example.org/a.png\">"_s;
    left[1] = u"<img src=\"../pic.png\">"_s;
    QTest::newRow("not taken, left as written") << left << QStringList();
}

void TestGiftWriter::picturesReadBack()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, carried);
    QTemporaryDir blankFolder;
    QVERIFY(blankFolder.isValid());
    for (const PictureFile& file : pictureFiles())
        writeBytes(blankFolder.filePath(file.name), file.bytes);
    Module1 state = stateFor(u"Картинки"_s, lines, static_cast<int>(lines.size() / 4));
    state.WorkFolder = withTrailingSeparator(blankFolder.path());
    const PagePictures pictures = takePictures(state);

    const QString gift = QString::fromUtf8(renderGift(state, pictures.items));
    for (const QString& item : pictures.items)
        QVERIFY(gift.contains(giftEscaped(item)));
    QCOMPARE(gift.count(u"data\\:image/"_s), carried.size());
    QVERIFY(!gift.contains(u"data:"_s));
    QStringList carriedPaths;
    for (const QString& file : carried)
        carriedPaths.append(blankFolder.filePath(file));
    keepForTheReader(gift.toUtf8(), state, pictures.items, carriedPaths);
}

void TestGiftWriter::exampleGivesTheGoldenFile()
{
    Module1 state;
    startUp(state, QStringLiteral(VOPRONIK_EXAMPLES));
    ScriptedPrompts prompts;
    qint16 fileLineCount = 0;
    const QString title = u"Степени и формулы"_s;
    const SelectionBoxes boxes =
        loadClickedFile(state, fileLineCount, title + u".txt"_s, prompts, {});
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(boxes.title, std::optional<QString>(title));
    QString lineBuffer;
    parseBlank(state, lineBuffer, state.BlankText, prompts);
    state.TestTitle = title;
    state.QuestionCount = static_cast<qint16>(state.LineCount / 4);
    QCOMPARE(state.QuestionCount, qint16(5));

    const QByteArray gift = renderGift(state, state.Items);
    QCOMPARE(gift, readBytes(testData(u"golden/powers-and-formulas.gift.txt"_s)));
    keepForTheReader(gift, state, state.Items);
}

QTEST_GUILESS_MAIN(TestGiftWriter)
#include "tst_giftwriter.moc"
