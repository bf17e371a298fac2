#include "page/pageidentity.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"

#include <QList>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Questions = QList<ShownQuestion>;

Module1 threeQuestions()
{
    Module1 state;
    startUp(state, u"/nonexistent"_s);
    const QStringList lines = blankLines(3);
    for (int i = 0; i < lines.size(); ++i)
        state.Items[i + 1] = lines[i];
    state.LineCount = static_cast<qint16>(lines.size());
    state.QuestionCount = 3;
    state.TestTitle = u"Физика"_s;
    return state;
}

// The identifier the page's script holds, from the line after the key.
QString writtenIdentity(const QList<double>& draws)
{
    Module1 state = threeQuestions();
    ForcedSource source(draws);
    const QStringList lines = pageHtml(state, source).split(u"\r\n"_s);
    const qsizetype key = lines.indexOf(u"var k=["_s + state.AnswerKey + u']');
    if (key < 0 || key + 1 >= lines.size())
        return {};
    const QRegularExpressionMatch match =
        QRegularExpression(u"^var pageId=\"(.*)\"$"_s).match(lines[key + 1]);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

class TestPageIdentity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isTheStartOfTheSha256OfThePage_data();
    void isTheStartOfTheSha256OfThePage();
    void differsForAnythingTheStudentSeesOtherwise_data();
    void differsForAnythingTheStudentSeesOtherwise();
    void pageScriptCarriesItAfterTheKey();
};

// The expected values are Python's hashlib over the same pieces, so the
// definition the manual gives is what the program does.
void TestPageIdentity::isTheStartOfTheSha256OfThePage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<Questions>("questions");
    QTest::addColumn<QString>("identity");
    QTest::newRow("no question") << QString() << Questions{} << u"3c8b8315"_s;
    QTest::newRow("one question, Cyrillic title")
        << u"Ботаника и экология"_s << Questions{{u"Вопрос 1"_s, {u"a"_s, u"b"_s, u"c"_s}}}
        << u"d725d370"_s;
}

void TestPageIdentity::isTheStartOfTheSha256OfThePage()
{
    QFETCH(QString, title);
    QFETCH(Questions, questions);
    QFETCH(QString, identity);
    QCOMPARE(pageIdentity(title, questions), identity);
}

void TestPageIdentity::differsForAnythingTheStudentSeesOtherwise_data()
{
    const Questions page{{u"Q1"_s, {u"A"_s, u"B"_s, u"C"_s}}, {u"Q2"_s, {u"D"_s, u"E"_s, u"F"_s}}};
    QTest::addColumn<QString>("title");
    QTest::addColumn<Questions>("questions");
    QTest::newRow("answers in another order")
        << u"T"_s << Questions{page[0], {u"Q2"_s, {u"E"_s, u"D"_s, u"F"_s}}};
    QTest::newRow("another title") << u"T2"_s << page;
    QTest::newRow("a question fewer") << u"T"_s << page.first(1);
    // Each piece ends with its own LF, so text cannot move from one to the next.
    QTest::newRow("text moved between pieces")
        << u"T"_s << Questions{{u"Q1"_s, {u"AB"_s, u""_s, u"C"_s}}, page[1]};
}

void TestPageIdentity::differsForAnythingTheStudentSeesOtherwise()
{
    QFETCH(QString, title);
    QFETCH(Questions, questions);
    const Questions page{{u"Q1"_s, {u"A"_s, u"B"_s, u"C"_s}}, {u"Q2"_s, {u"D"_s, u"E"_s, u"F"_s}}};
    QVERIFY(pageIdentity(title, questions) != pageIdentity(u"T"_s, page));
}

// Two generations of one blank: the same draws give the same page and
// identifier, other draws another order of answers and another identifier.
void TestPageIdentity::pageScriptCarriesItAfterTheKey()
{
    const QString first = writtenIdentity({0.10, 0.50, 0.90});
    QVERIFY2(QRegularExpression(u"^[0-9a-f]{8}$"_s).match(first).hasMatch(), qPrintable(first));
    QCOMPARE(writtenIdentity({0.10, 0.50, 0.90}), first);
    const QString other = writtenIdentity({0.90, 0.50, 0.10});
    QVERIFY2(QRegularExpression(u"^[0-9a-f]{8}$"_s).match(other).hasMatch(), qPrintable(other));
    QVERIFY(other != first);
    // The answers as they stand, by Python's hashlib as above.
    QCOMPARE(first, u"1c5d5b29"_s);
}

QTEST_GUILESS_MAIN(TestPageIdentity)
#include "tst_pageidentity.moc"
