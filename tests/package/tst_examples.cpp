// The example blanks are what a newcomer tries first: each must load as the
// blank it claims to be, in its code page and with its line ends intact, and
// turn into a page whose markup and characters survive.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "blank/blanktext.h"
#include "blank/module1.h"
#include "page/pageencoding.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

class TestExamples : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blankLoadsAndMakesAPage_data();
    void blankLoadsAndMakesAPage();
};

void TestExamples::blankLoadsAndMakesAPage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("firstQuestion");
    // Text the page must hold, as a browser shows it.
    QTest::addColumn<QString>("inPage");

    QTest::newRow("full test, Windows-1251, CR LF")
        << u"География России"_s << 40 << QByteArray("\r\n") << false << u"Столица России?"_s
        << u"<DIV><LABEL><INPUT id=R93 type=radio name=radio10>"_s;
    QTest::newRow("short test, UTF-8, LF")
        << u"Таблица умножения"_s << 12 << QByteArray("\n") << true << u"Сколько будет 7 × 8?"_s
        << u"<LI><B id=Q0>Сколько будет 7 × 8?</B> "_s;
    QTest::newRow("markup, Windows-1251, CR LF")
        << u"Степени и формулы"_s << 20 << QByteArray("\r\n") << false
        << u"Чему равно <b>x<sup>2</sup></b> при x = 3?"_s
        << u"<LI><B id=Q0>Чему равно <b>x<sup>2</sup></b> при x = 3?</B> "_s;
}

void TestExamples::blankLoadsAndMakesAPage()
{
    QFETCH(QString, title);
    QFETCH(int, lines);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, utf8);
    QFETCH(QString, firstQuestion);
    QFETCH(QString, inPage);

    const QString name = title + u".txt"_s;
    QFile file(QStringLiteral(VOPRONIK_EXAMPLES "/") + name);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();

    // Every line ended, all alike: a checkout that rewrote line ends shows here.
    QVERIFY(bytes.endsWith(lineEnd));
    QCOMPARE(bytes.count(lineEnd), qsizetype(lines));
    QCOMPARE(bytes.count('\n'), qsizetype(lines));
    QCOMPARE(bytes.count('\r'), lineEnd == "\r\n" ? qsizetype(lines) : qsizetype(0));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QStringDecoder strictUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = strictUtf8.decode(bytes);
    QCOMPARE(!strictUtf8.hasError(), utf8);

    Module1 state;
    startUp(state, QStringLiteral(VOPRONIK_EXAMPLES));
    ScriptedPrompts prompts;
    qint16 fileLineCount = 0;
    const SelectionBoxes boxes = loadClickedFile(state, fileLineCount, name, prompts, {});
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(boxes.title, std::optional<QString>(title));
    QVERIFY(boxes.preview.has_value());
    QCOMPARE(fileLineCount, qint16(lines));
    QCOMPARE(state.Items[1], firstQuestion);

    // What the editing window receives parses into whole blocks with no empty line.
    QString lineBuffer;
    parseBlank(state, lineBuffer, state.BlankText, prompts);
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(state.LineCount, qint16(lines));
    QCOMPARE(lines % 4, 0);
    QVERIFY(lines <= 4 * Module1::MaxQuestions);
    for (int slot = 1; slot <= lines; ++slot)
        QVERIFY2(!state.Items[slot].trimmed().isEmpty(),
                 qPrintable(u"line %1 is empty"_s.arg(slot)));

    state.TestTitle = title;
    state.PageName = title;
    state.QuestionCount = static_cast<qint16>(lines / 4);
    ForcedSource draws({0.10, 0.50, 0.90});
    const QByteArray pageBytes = renderPage(state, draws);
    const QString page = pageAsShown(pageBytes);
    QVERIFY2(page.contains(u"<title>\r\n"_s + title + u"\r\n</title>"_s), qPrintable(page));
    QVERIFY2(page.contains(inPage), qPrintable(page));
    // Every question and answer, markup and all, in the page file as written.
    for (int q = 0; q < state.QuestionCount; ++q) {
        const QString question =
            u"<LI><B id=Q%1>"_s.arg(q) + state.Items[4 * q + 1] + u"</B> \r\n"_s;
        QVERIFY2(pageBytes.contains(encodePage(question)), qPrintable(question));
        for (int answer = 2; answer <= 4; ++answer) {
            const QString label = u" name=radio%1>"_s.arg(q + 1) + state.Items[4 * q + answer] +
                                  u"</LABEL></DIV>\r\n"_s;
            QVERIFY2(pageBytes.contains(encodePage(label)), qPrintable(label));
        }
    }
}

QTEST_GUILESS_MAIN(TestExamples)
#include "tst_examples.moc"
