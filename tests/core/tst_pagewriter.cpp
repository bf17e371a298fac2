#include "generate/pagefile.h"
#include "page/pageencoding.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QStringList pageLines(Module1& state, ForcedSource& source)
{
    QStringList lines = pageHtml(state, source).split(u"\r\n"_s);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

constexpr int HeadLines = 85;
constexpr int TitleLine = 54;
constexpr int HeadingLine = 62;
constexpr int BlockLines = 9;
constexpr int ListEndLines = 6;
// The hidden block for sending the result, and the end of main.
constexpr int ResultBlockLines = 13;
constexpr int ScriptLines = 28;
constexpr int TailLines = 5;
// The script's part that talks to an LMS, after the check.
constexpr int LmsScriptLines = 147;
// The script's part that writes the result text and runs the block.
constexpr int ResultScriptLines = 203;

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A blank and the draws that arrange it so that question n's page shows
// "Ответ n-A", "Ответ n-B" and "Ответ n-C" in radio order, the right one at
// the place the key's digit n gives: the blank's own order and the draw of
// the arrangement that moves its right answer there.
struct DrawnBlank {
    Module1 state;
    QList<double> draws;
};

DrawnBlank blankShowingTheSame(const QString& key)
{
    QStringList lines;
    QList<double> draws;
    for (qsizetype q = 0; q < key.size(); ++q) {
        const QString answer = u"Ответ "_s + QString::number(q + 1) + u'-';
        const QString a = answer + u'A';
        const QString b = answer + u'B';
        const QString c = answer + u'C';
        lines << u"Вопрос "_s + QString::number(q + 1);
        switch (key[q].digitValue()) {
        case 1: // radios take slots 2, 3, 4
            lines << a << b << c;
            draws << 0.10;
            break;
        case 2: // slots 3, 2, 4
            lines << b << a << c;
            draws << 0.50;
            break;
        default: // slots 4, 3, 2
            lines << c << b << a;
            draws << 0.90;
            break;
        }
    }
    return {stateWithBlank(lines, static_cast<int>(key.size())), draws};
}

ArrangedTest arrangedWithKey(const QString& key)
{
    DrawnBlank blank = blankShowingTheSame(key);
    ForcedSource source(blank.draws);
    return arrangeTest(blank.state, source, blank.state.Items);
}

QList<int> keyDigits(const QString& key)
{
    QList<int> digits;
    for (const QChar digit : key)
        digits.append(digit.digitValue());
    return digits;
}

// The lines from the first that starts so up to the first that is so, both included.
QStringList linesBetween(const QStringList& lines, const QString& starts, const QString& last)
{
    const auto from = std::find_if(lines.begin(), lines.end(),
                                   [&](const QString& line) { return line.startsWith(starts); });
    const auto to = std::find(from, lines.end(), last);
    return to == lines.end() ? QStringList() : QStringList(from, to + 1);
}

QStringList linesStarting(const QStringList& lines, const QString& start)
{
    QStringList found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const QString& line) { return line.startsWith(start); });
    return found;
}

} // namespace

class TestPageWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesGoldenPage();
    void zeroQuestions();
    void oneQuestionInSecondOrder();
    void tenQuestions();
    void markupGoesInUnescaped();
    void everyCharacterOutsideAsciiIsAReference_data();
    void everyCharacterOutsideAsciiIsAReference();
    void scriptStringsUseEscapes_data();
    void scriptStringsUseEscapes();
    void styleStringsUseEscapes_data();
    void styleStringsUseEscapes();
    void answersAreLabelledAndGrouped();
    void writesPageFileReplacingOlder();
    void everyLineEndsWithCrLf();
    void keylessPageIsTheSameWhateverTheKey_data();
    void keylessPageIsTheSameWhateverTheKey();
    void keylessPageShowsWhatThePageShows_data();
    void keylessPageShowsWhatThePageShows();
};

void TestPageWriter::matchesGoldenPage()
{
    Module1 state = stateWithBlank(blankLines(3), 3);
    ForcedSource source({0.10, 0.50, 0.90});
    const QByteArray golden = readBytes(testData(u"golden/three-questions.htm"_s));
    QVERIFY(!golden.isEmpty());
    const QByteArray page = renderPage(state, source);
    if (page != golden) {
        const QList<QByteArray> got = page.split('\n');
        const QList<QByteArray> want = golden.split('\n');
        for (int i = 0; i < qMin(got.size(), want.size()); ++i)
            QCOMPARE(QString::fromLatin1(got[i].toHex()), QString::fromLatin1(want[i].toHex()));
        QCOMPARE(got.size(), want.size());
    }
    QCOMPARE(state.AnswerKey, u"1,2,3"_s);
}

void TestPageWriter::zeroQuestions()
{
    Module1 state = stateWithBlank(blankLines(2), 0);
    ForcedSource source({0.5});
    const QStringList lines = pageLines(state, source);
    QCOMPARE(lines[HeadLines - 1], u"<OL>"_s);
    QCOMPARE(lines[HeadLines], u"</LI>"_s);
    QVERIFY(lines.contains(u"var a=0, i=0, l=\"\", vop= 0, osh=vop, n=0"_s));
    QVERIFY(lines.contains(u"var k=[]"_s));
    QCOMPARE(state.AnswerKey, QString());
}

void TestPageWriter::oneQuestionInSecondOrder()
{
    Module1 state = stateWithBlank({u"Q"_s, u"A"_s, u"B"_s, u"C"_s}, 1);
    ForcedSource source({0.50});
    const QStringList lines = pageLines(state, source);
    const QStringList block = lines.mid(HeadLines, BlockLines);
    QCOMPARE(block,
             (QStringList{u"<LI><B id=Q0>Q</B> "_s, u"<DIV role=radiogroup aria-labelledby=Q0>"_s,
                          u"<DIV><LABEL><INPUT id=R01 type=radio name=radio1>B</LABEL></DIV>"_s,
                          u"<DIV><LABEL><INPUT id=R02 type=radio name=radio1>A</LABEL></DIV>"_s,
                          u"<DIV><LABEL><INPUT id=R03 type=radio name=radio1>C</LABEL></DIV>"_s,
                          u"</DIV>"_s,
                          u"<B>Результат ответа: </B> <input type=text name=rem0 size=15 "
                          u"maxlength=15 "_s,
                          u" value=\" Не проверено\" readonly aria-label=\"Результат ответа на "
                          u"вопрос 1\">"_s,
                          u"<P></P>"_s}));
    QVERIFY(lines.contains(u"var a=0, i=0, l=\"\", vop= 1, osh=vop, n=0"_s));
    QVERIFY(lines.contains(u"var k=[2]"_s));
}

void TestPageWriter::tenQuestions()
{
    Module1 state = stateWithBlank(blankLines(10), 10);
    ForcedSource source({0.10, 0.50, 0.90});
    const QStringList lines = pageLines(state, source);
    const QStringList last = lines.mid(HeadLines + 9 * BlockLines, BlockLines);
    QCOMPARE(last[0], u"<LI><B id=Q9>Вопрос 10</B> "_s);
    QCOMPARE(last[1], u"<DIV role=radiogroup aria-labelledby=Q9>"_s);
    QCOMPARE(last[2], u"<DIV><LABEL><INPUT id=R91 type=radio name=radio10>Правильный ответ "
                      u"10</LABEL></DIV>"_s);
    QCOMPARE(last[3], u"<DIV><LABEL><INPUT id=R92 type=radio name=radio10>Неверный ответ "
                      u"10-1</LABEL></DIV>"_s);
    QCOMPARE(last[4], u"<DIV><LABEL><INPUT id=R93 type=radio name=radio10>Неверный ответ "
                      u"10-2</LABEL></DIV>"_s);
    QVERIFY(last[6].contains(u"name=rem9 "_s));
    QVERIFY(last[7].endsWith(u"aria-label=\"Результат ответа на вопрос 10\">"_s));
    QCOMPARE(lines[HeadLines + 10 * BlockLines], u"</LI>"_s);
    QVERIFY(lines.contains(u"var a=0, i=0, l=\"\", vop= 10, osh=vop, n=0"_s));
    QVERIFY(lines.contains(u"var k=[1,2,3,1,2,3,1,2,3,1]"_s));
}

void TestPageWriter::markupGoesInUnescaped()
{
    Module1 state = stateWithBlank({u"x<sup>2</sup> = ?"_s, u"<b>4</b>"_s, u"&amp;"_s, u"2"_s}, 1);
    state.TestTitle = u"Степени <i>и</i> корни"_s;
    ForcedSource source({0.10});
    const QStringList lines = pageLines(state, source);
    QCOMPARE(lines[TitleLine], u"Степени <i>и</i> корни"_s);
    QCOMPARE(lines[HeadingLine],
             u"<H1><FONT color=\"#FF0000\">Степени <i>и</i> корни</FONT> </H1>"_s);
    QCOMPARE(lines[HeadLines], u"<LI><B id=Q0>x<sup>2</sup> = ?</B> "_s);
    QCOMPARE(lines[HeadLines + 2],
             u"<DIV><LABEL><INPUT id=R01 type=radio name=radio1><b>4</b></LABEL></DIV>"_s);
    QCOMPARE(lines[HeadLines + 3],
             u"<DIV><LABEL><INPUT id=R02 type=radio name=radio1>&amp;</LABEL></DIV>"_s);
}

// Whatever charset a server declares, an ASCII page reads the same; the
// teacher's characters, Cyrillic included, stand as references.
void TestPageWriter::everyCharacterOutsideAsciiIsAReference_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("cyrillic") << u"Ёж"_s << QByteArray("&#1025;&#1078;");
    QTest::newRow("first past ASCII") << QString(QChar(0x80)) << QByteArray("&#128;");
    QTest::newRow("less or equal") << u"a ≤ b"_s << QByteArray("a &#8804; b");
    QTest::newRow("emoji beyond the BMP") << u"🙂"_s << QByteArray("&#128578;");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("&#65533;");
    QTest::newRow("markup and ASCII as typed")
        << u"<b>x</b> &amp; y"_s << QByteArray("<b>x</b> &amp; y");
}

void TestPageWriter::everyCharacterOutsideAsciiIsAReference()
{
    QFETCH(QString, question);
    QFETCH(QByteArray, written);
    Module1 state = stateWithBlank({question, u"ответ"_s, u"b"_s, u"c"_s}, 1);
    state.TestTitle = question;
    ForcedSource source({0.10});
    const QByteArray page = renderPage(state, source);
    QVERIFY2(isAscii(page), page.constData());
    QVERIFY2(page.contains("<LI><B id=Q0>" + written + "</B> \r\n"), page.constData());
    QVERIFY(page.contains("<title>\r\n" + written + "\r\n</title>"));
    QVERIFY(page.contains(">&#1086;&#1090;&#1074;&#1077;&#1090;</LABEL>")); // "ответ"
    QVERIFY(page.contains("charset=windows-1251"));
}

void TestPageWriter::scriptStringsUseEscapes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("ascii stays") << u"a+=document.all(\"R\"+i+k[i]).checked"_s
                                 << u"a+=document.all(\"R\"+i+k[i]).checked"_s;
    QTest::newRow("cyrillic") << u"alert(\"Ёж\")"_s << u"alert(\"\\u0401\\u0436\")"_s;
    QTest::newRow("first past ASCII") << u"\"\u0080\""_s << u"\"\\u0080\""_s;
    QTest::newRow("pair beyond the BMP") << u"\"🙂\""_s << u"\"\\ud83d\\ude42\""_s;
}

void TestPageWriter::scriptStringsUseEscapes()
{
    QFETCH(QString, line);
    QFETCH(QString, escaped);
    QCOMPARE(scriptEscaped(line), escaped);
}

// The space after each escape ends it and goes with it, so the text after it
// reads as written, a space or a hex digit included.
void TestPageWriter::styleStringsUseEscapes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("ascii stays") << u"li > div + b { content: \"\\A x\" }"_s
                                 << u"li > div + b { content: \"\\A x\" }"_s;
    QTest::newRow("cyrillic") << u"\"Ёж\""_s << u"\"\\401 \\436 \""_s;
    QTest::newRow("space after") << u"\"я _\""_s << u"\"\\44f  _\""_s;
    QTest::newRow("hex digit after") << u"\"Ж1a\""_s << u"\"\\416 1a\""_s;
    QTest::newRow("one code point beyond the BMP") << u"\"🙂\""_s << u"\"\\1f642 \""_s;
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) << u"\\fffd "_s;
}

void TestPageWriter::styleStringsUseEscapes()
{
    QFETCH(QString, line);
    QFETCH(QString, escaped);
    QCOMPARE(styleEscaped(line), escaped);
}

// What a screen reader and a tap rely on, and what the check must still find.
void TestPageWriter::answersAreLabelledAndGrouped()
{
    Module1 state = stateWithBlank(blankLines(2), 2);
    ForcedSource source({0.10, 0.90});
    const QString html = pageHtml(state, source);
    QVERIFY(html.startsWith(u"<html lang=\"ru\"><head>\r\n"_s));
    QVERIFY(html.contains(
        u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_s));
    QCOMPARE(html.count(u"<main>"_s), 1);
    QVERIFY(html.indexOf(u"<main>"_s) < html.indexOf(u"<H1>"_s));
    QVERIFY(html.indexOf(u"</main>"_s) > html.indexOf(u"</TEXTAREA>"_s));
    QCOMPARE(html.count(u"role=radiogroup"_s), 2);
    QCOMPARE(html.count(u"<LABEL><INPUT id=R"_s), 6);
    QCOMPARE(html.count(u"</LABEL></DIV>"_s), 6);
    QCOMPARE(html.count(u" readonly "_s), 3);
    QVERIFY(html.contains(u"<B id=rezCaption>Ваши результаты:</B>"_s));
    QVERIFY(html.contains(u"readonly aria-labelledby=rezCaption></TEXTAREA>"_s));
    QVERIFY(html.contains(u"<FONT color=\"#007400\">"_s));
    QVERIFY(!html.contains(u"#008000"_s));
    const qsizetype script = html.indexOf(u"<SCRIPT"_s);
    QVERIFY(script > 0);
    const QString scriptText = html.sliced(script);
    QVERIFY(isAscii(scriptText));
    // "Проверить выполненный тест?" as the script holds it.
    const QString question = u"\\u041f\\u0440\\u043e\\u0432\\u0435\\u0440\\u0438\\u0442\\u044c "
                             u"\\u0432\\u044b\\u043f\\u043e\\u043b\\u043d\\u0435\\u043d"
                             u"\\u043d\\u044b\\u0439 \\u0442\\u0435\\u0441\\u0442?"_s;
    QVERIFY(scriptText.contains(u"confirm(\""_s + question + u"\")"_s));
}

void TestPageWriter::writesPageFileReplacingOlder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Module1 state = stateWithBlank(blankLines(1), 1, folder.path());
    state.PageName = u"Итог"_s;
    writeBytes(folder.filePath(u"Итог.htm"_s), "old page, much longer than nothing at all");
    ForcedSource source({0.10});
    const FileWrite written = WritePage(state, source);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(pagePath(state), folder.path() + u"/Итог.htm"_s);
    ForcedSource again({0.10});
    QCOMPARE(readBytes(pagePath(state)), renderPage(state, again));
}

void TestPageWriter::everyLineEndsWithCrLf()
{
    Module1 state = stateWithBlank(blankLines(2), 2);
    ForcedSource source({0.9});
    const QByteArray page = renderPage(state, source);
    QVERIFY(page.endsWith("</body></html>\r\n"));
    QCOMPARE(page.count("\n"), page.count("\r\n"));
    QCOMPARE(page.count("\r"), page.count("\r\n"));
    QCOMPARE(page.count("\r\n"),
             qsizetype(HeadLines + 2 * BlockLines + ListEndLines + ResultBlockLines + ScriptLines +
                       LmsScriptLines + ResultScriptLines + TailLines));
}

// The honest test of a page that holds no key: pages that show the same
// texts in the same places, whatever answers are right, are one page.
void TestPageWriter::keylessPageIsTheSameWhateverTheKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherKey");
    QTest::newRow("one question, first or second") << u"1"_s << u"2"_s;
    QTest::newRow("one question, second or third") << u"2"_s << u"3"_s;
    QTest::newRow("three questions") << u"123"_s << u"312"_s;
    QTest::newRow("ten questions, every place changed") << u"1231231231"_s << u"3123123122"_s;
    QTest::newRow("ten questions, one place changed") << u"1111111111"_s << u"1111111112"_s;
}

void TestPageWriter::keylessPageIsTheSameWhateverTheKey()
{
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    const ArrangedTest test = arrangedWithKey(key);
    const ArrangedTest other = arrangedWithKey(otherKey);
    QCOMPARE(test.rightPlaces, keyDigits(key));
    QCOMPARE(other.rightPlaces, keyDigits(otherKey));
    QCOMPARE(test.pageId, other.pageId);
    QVERIFY(renderPage(test) != renderPage(other));
    QCOMPARE(renderPage(test, PageKind::Keyless), renderPage(other, PageKind::Keyless));
}

// Written from one arranged test, the two pages show the same title, the same
// questions and answers under the same radio ids, and carry the same count
// and identifier; only the page that checks itself carries the key, the
// result fields and the check.
void TestPageWriter::keylessPageShowsWhatThePageShows_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<double>>("draws");
    QTest::newRow("no questions") << 0 << QList<double>{0.5};
    QTest::newRow("one question") << 1 << QList<double>{0.9};
    QTest::newRow("three questions") << 3 << QList<double>{0.10, 0.50, 0.90};
    QTest::newRow("ten questions") << 10 << QList<double>{0.60, 0.20, 0.90};
}

void TestPageWriter::keylessPageShowsWhatThePageShows()
{
    QFETCH(int, questions);
    QFETCH(QList<double>, draws);
    Module1 state = stateWithBlank(blankLines(questions), questions);
    state.TestTitle = u"Степени <i>и</i> корни"_s;
    ForcedSource source(draws);
    const ArrangedTest test = arrangeTest(state, source, state.Items);
    const QStringList page = pageHtml(test).split(u"\r\n"_s);
    const QStringList keyless = pageHtml(test, PageKind::Keyless).split(u"\r\n"_s);
    QVERIFY(isAscii(QString::fromLatin1(renderPage(test, PageKind::Keyless))));

    for (const QString& shown : {u"<title>"_s, u"<H1>"_s, u"<LI><B id=Q"_s, u"<DIV role="_s,
                                 u"<DIV><LABEL><INPUT id=R"_s, u"var a=0, "_s, u"var pageId="_s}) {
        QCOMPARE(linesStarting(keyless, shown), linesStarting(page, shown));
    }
    QCOMPARE(linesStarting(keyless, u"<DIV><LABEL><INPUT id=R"_s).size(), 3 * questions);
    QCOMPARE(linesStarting(keyless, u"var pageId=\""_s + test.pageId + u'"').size(), 1);
    QCOMPARE(linesBetween(keyless, u"<section id=resultBlock"_s, u"</section>"_s),
             linesBetween(page, u"<section id=resultBlock"_s, u"</section>"_s));

    QCOMPARE(linesStarting(page, u"var k=["_s).size(), 1);
    QCOMPARE(linesStarting(keyless, u"var k="_s), QStringList());
    QCOMPARE(keyless.count(u"var pageKind=\"keyless\""_s), 1);
    QCOMPARE(page.count(u"var pageKind=\"keyless\""_s), 0);
    QCOMPARE(linesStarting(keyless, u"<B>Результат ответа: </B>"_s), QStringList());
    QCOMPARE(linesStarting(page, u"<B>Результат ответа: </B>"_s).size(), questions);
    QCOMPARE(keyless.count(u"<INPUT id=handIn type=button value=\"Сдать ответы\"> "_s), 1);
    QCOMPARE(linesStarting(keyless, u"<INPUT id=anyCheck"_s), QStringList());
    QVERIFY(keyless.contains(u" - После прохождения теста нажмите кнопку «Сдать ответы». "
                             u"Результат сообщит учитель."_s));
    QVERIFY(!keyless.join(u'\n').contains(u"«Проверка»"_s));
}

QTEST_GUILESS_MAIN(TestPageWriter)
#include "tst_pagewriter.moc"
