#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A state holding a parsed blank of the given blocks, ready for the writer.
Module1 stateWithBlank(const QStringList& lines, int questions, const QString& folder = {})
{
    Module1 state;
    startUp(state, folder.isEmpty() ? u"/nonexistent"_s : folder);
    for (int i = 0; i < lines.size(); ++i)
        state.Items[i + 1] = lines[i];
    state.LineCount = static_cast<qint16>(lines.size());
    state.QuestionCount = static_cast<qint16>(questions);
    state.TestTitle = u"Физика"_s;
    state.PageName = u"Физика"_s;
    return state;
}

QStringList pageLines(Module1& state, ForcedSource& source)
{
    QStringList lines = pageHtml(state, source).split(u"\r\n"_s);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

constexpr int HeadLines = 33;
constexpr int BlockLines = 7;

} // namespace

class TestPageWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesGoldenPage();
    void zeroQuestions();
    void oneQuestionInSecondOrder();
    void tenQuestions();
    void markupGoesInUnescaped();
    void charactersOutsideTheCodePage_data();
    void charactersOutsideTheCodePage();
    void writesPageFileReplacingOlder();
    void everyLineEndsWithCrLf();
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
             (QStringList{u"<LI><B>Q</B> "_s, u"<DT><INPUT id=R01 type=radio name=radio1>B"_s,
                          u"<DT><INPUT id=R02 type=radio name=radio1>A"_s,
                          u"<DT><INPUT id=R03 type=radio name=radio1>C"_s,
                          u"<BR><B>Результат ответа: </B> <input type=text name=rem0 size=15 "
                          u"maxlength=15 "_s,
                          u" value=\" Не проверено\">"_s, u"<P></P></DT>"_s}));
    QVERIFY(lines.contains(u"var a=0, i=0, l=\"\", vop= 1, osh=vop, n=0"_s));
    QVERIFY(lines.contains(u"var k=[2]"_s));
}

void TestPageWriter::tenQuestions()
{
    Module1 state = stateWithBlank(blankLines(10), 10);
    ForcedSource source({0.10, 0.50, 0.90});
    const QStringList lines = pageLines(state, source);
    const QStringList last = lines.mid(HeadLines + 9 * BlockLines, BlockLines);
    QCOMPARE(last[0], u"<LI><B>Вопрос 10</B> "_s);
    QCOMPARE(last[1], u"<DT><INPUT id=R91 type=radio name=radio10>Правильный ответ 10"_s);
    QCOMPARE(last[2], u"<DT><INPUT id=R92 type=radio name=radio10>Неверный ответ 10-1"_s);
    QCOMPARE(last[3], u"<DT><INPUT id=R93 type=radio name=radio10>Неверный ответ 10-2"_s);
    QVERIFY(last[4].contains(u"name=rem9 "_s));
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
    QCOMPARE(lines[3], u"Степени <i>и</i> корни"_s);
    QCOMPARE(lines[10], u"<H1><FONT color=\"#FF0000\">Степени <i>и</i> корни</FONT> </H1>"_s);
    QCOMPARE(lines[HeadLines], u"<LI><B>x<sup>2</sup> = ?</B> "_s);
    QCOMPARE(lines[HeadLines + 1], u"<DT><INPUT id=R01 type=radio name=radio1><b>4</b>"_s);
    QCOMPARE(lines[HeadLines + 2], u"<DT><INPUT id=R02 type=radio name=radio1>&amp;"_s);
}

void TestPageWriter::charactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("less or equal") << u"a ≤ b"_s << QByteArray("a &#8804; b");
    QTest::newRow("emoji beyond the BMP") << u"🙂"_s << QByteArray("&#128578;");
    QTest::newRow("cyrillic fits") << u"Ёж"_s << QByteArray("\xA8\xE6");
    QTest::newRow("mixed") << u"π≈3"_s << QByteArray("&#960;&#8776;3");
}

void TestPageWriter::charactersOutsideTheCodePage()
{
    QFETCH(QString, question);
    QFETCH(QByteArray, written);
    Module1 state = stateWithBlank({question, u"a"_s, u"b"_s, u"c"_s}, 1);
    ForcedSource source({0.10});
    const QByteArray page = renderPage(state, source);
    QVERIFY2(page.contains("<LI><B>" + written + "</B> \r\n"), page.constData());
    QVERIFY(page.contains("\xD2\xE5\xF1\xF2\xE8\xF0\xEE\xE2\xE0\xED\xE8\xE5")); // "Тестирование"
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
    QCOMPARE(page.count("\r\n"), qsizetype(HeadLines + 2 * BlockLines + 7 + 25 + 5));
}

QTEST_GUILESS_MAIN(TestPageWriter)
#include "tst_pagewriter.moc"
