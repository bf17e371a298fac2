/*
 * Feeds editor text to parseBlank and checks the numbered items, the line count, the line buffer
 * and the prompts. A CR ends a line and LFs are dropped, unlike in the file loader, where a lone
 * LF ends a line as well. At most 41 lines are stored, and a further one brings up a message.
 * Lines overwrite items from 1 upward without clearing the rest, so LineCount tells how far the
 * current text reaches.
 */
#include "blank/blankparser.h"
#include "support/fixtures.h"
#include "support/scriptedprompts.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBlankParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesEndAtCarriageReturn_data();
    void linesEndAtCarriageReturn();
    void lineLimit_data();
    void lineLimit();
    void keepsSlotsAboveTheParsedLines();
};

void TestBlankParser::linesEndAtCarriageReturn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one block, CR LF")
        << u"Q\r\nA\r\nB\r\nC\r\n"_s << QStringList{u"Q"_s, u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("unended last line kept")
        << u"Q\r\nA\r\nB\r\nC"_s << QStringList{u"Q"_s, u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("lone CR") << u"Q\rA\r"_s << QStringList{u"Q"_s, u"A"_s};
    // The CR has already ended the line, so neither LF adds an empty one.
    QTest::newRow("CR LF LF ends one line") << u"Q\r\n\nA\r\n"_s << QStringList{u"Q"_s, u"A"_s};
    // Without a CR the letters run together into one unended line, which is kept because it is not
    // empty.
    QTest::newRow("LF only never ends a line") << u"Q\nA\nB\n"_s << QStringList{u"QAB"_s};
    QTest::newRow("LF only, ended by CR") << u"Q\nA\r"_s << QStringList{u"QA"_s};
    QTest::newRow("empty ended line counts")
        << u"Q\r\n\r\nA\r\n"_s << QStringList{u"Q"_s, u""_s, u"A"_s};
    QTest::newRow("two Enters after last block")
        << u"Q\r\nA\r\nB\r\nC\r\n\r\n"_s << QStringList{u"Q"_s, u"A"_s, u"B"_s, u"C"_s, u""_s};
    QTest::newRow("empty text") << QString() << QStringList{};
    // Once the LFs are dropped nothing is left, so no line is counted.
    QTest::newRow("only LF") << u"\n\n"_s << QStringList{};
    QTest::newRow("markup and spaces kept") << u" <b>x</b> \r\n"_s << QStringList{u" <b>x</b> "_s};
}

void TestBlankParser::linesEndAtCarriageReturn()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Module1 state;
    // Old content must not leak into the first line, and the buffer must be empty again at the
    // end.
    QString lineBuffer = u"left over"_s;
    ScriptedPrompts prompts;
    parseBlank(state, lineBuffer, text, prompts);
    QCOMPARE(state.LineCount, qint16(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(state.Items[i + 1], lines[i]);
    QVERIFY(prompts.shown().isEmpty());
    QVERIFY(lineBuffer.isEmpty());
}

void TestBlankParser::lineLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("limitShown");
    QStringList lines;
    for (int n = 1; n <= 60; ++n)
        lines << QString::number(n);
    QTest::newRow("40 ended lines") << crlfText(lines.mid(0, 40)) << 40 << false;
    // Ten blocks of four lines make 40, yet a 41st line is still stored without a message; the
    // 42nd triggers it and is not counted.
    QTest::newRow("41 ended lines") << crlfText(lines.mid(0, 41)) << 41 << false;
    QTest::newRow("42 ended lines") << crlfText(lines.mid(0, 42)) << 41 << true;
    QTest::newRow("60 ended lines") << crlfText(lines) << 41 << true;
    // The unended rest is treated as a line too, so it passes the limit just as an ended one
    // would.
    QTest::newRow("41 ended and one unended") << crlfText(lines.mid(0, 41)) + u"42"_s << 41 << true;
    QTest::newRow("40 ended and one unended")
        << crlfText(lines.mid(0, 40)) + u"41"_s << 41 << false;
}

void TestBlankParser::lineLimit()
{
    QFETCH(QString, text);
    QFETCH(int, lineCount);
    QFETCH(bool, limitShown);
    Module1 state;
    QString lineBuffer;
    ScriptedPrompts prompts;
    parseBlank(state, lineBuffer, text, prompts);
    QCOMPARE(state.LineCount, qint16(lineCount));
    for (int n = 1; n <= lineCount; ++n)
        QCOMPARE(state.Items[n], QString::number(n));
    const QStringList expected =
        limitShown ? QStringList{u"Тест может содержать только 10 вопросов"_s} : QStringList{};
    // Comparing the whole list shows that the message appears once, even with 19 lines too many.
    QCOMPARE(prompts.texts(), expected);
    if (limitShown)
        QCOMPARE(prompts.shown().first().caption, QString());
}

void TestBlankParser::keepsSlotsAboveTheParsedLines()
{
    Module1 state;
    QString lineBuffer;
    ScriptedPrompts prompts;
    parseBlank(state, lineBuffer, crlfText(blankLines(10)), prompts);
    QCOMPARE(state.LineCount, qint16(40));
    // The second, shorter text reuses the same state, so slots 1 to 3 change while 4 to 40 still
    // hold the first text. Code that reads items must stop at LineCount.
    parseBlank(state, lineBuffer, u"x\r\ny\r\nz\r\n"_s, prompts);
    QCOMPARE(state.LineCount, qint16(3));
    QCOMPARE(state.Items[3], u"z"_s);
    const QStringList earlier = blankLines(10);
    for (int slot = 4; slot <= 40; ++slot)
        QCOMPARE(state.Items[slot], earlier[slot - 1]);
}

QTEST_GUILESS_MAIN(TestBlankParser)
#include "tst_blankparser.moc"
