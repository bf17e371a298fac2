// The variants document as its writer makes it from a generation's test and
// seed: the test and seed read back from the file as written, ASCII only, and
// a policy that lets its own script run, the same script for every test.

#include "page/pageidentity.h"
#include "page/variantsdocument.h"
#include "support/forcedsource.h"
#include "support/variantsread.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

ArrangedTest testOf(const QString& title, const QList<ShownQuestion>& questions,
                    const QList<int>& rightPlaces)
{
    return {title, questions, rightPlaces, pageIdentity(title, questions)};
}

QList<ShownQuestion> numberedQuestions(int count)
{
    QList<ShownQuestion> questions;
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        questions.append({u"Вопрос "_s + number,
                          {u"Ответ "_s + number + u"-1"_s, u"Ответ "_s + number + u"-2"_s,
                           u"Ответ "_s + number + u"-3"_s}});
    }
    return questions;
}

QList<int> cycledPlaces(int count)
{
    QList<int> places;
    for (int q = 0; q < count; ++q)
        places.append(q % 3 + 1);
    return places;
}

const QByteArray ScriptStart = "<script>";

// The document's own script is its last element of the kind: the items,
// which may hold script tags of their own, come before it.
QByteArray scriptText(const QByteArray& document)
{
    const qsizetype from = document.lastIndexOf(ScriptStart) + ScriptStart.size();
    return document.sliced(from, document.indexOf("</script>", from) - from);
}

// What a browser hashes: the text after its parser turned CR LF into LF.
QByteArray browserHash(const QByteArray& document)
{
    QByteArray text = scriptText(document);
    text.replace("\r\n", "\n");
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64();
}

QByteArray allowedHash(const QByteArray& document)
{
    static const QRegularExpression policy(
        uR"(<meta http-equiv="Content-Security-Policy" content="script-src 'sha256-([A-Za-z0-9+/]{43}=)'; object-src 'none'; base-uri 'none'">)"_s);
    return policy.match(QString::fromLatin1(document)).captured(1).toLatin1();
}

} // namespace

class TestVariantsDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void testAndSeedReadBack_data();
    void testAndSeedReadBack();
    void asciiOnlyWithItsOwnScriptAllowed_data();
    void asciiOnlyWithItsOwnScriptAllowed();
    void onlyTheTemplateFollowsTheTest();
    void seedDrawnFromTheSource_data();
    void seedDrawnFromTheSource();
};

void TestVariantsDocument::testAndSeedReadBack_data()
{
    QTest::addColumn<ArrangedTest>("test");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("no questions") << testOf(u"Пусто"_s, {}, {}) << 7U;
    QTest::newRow("one question, seed 0") << testOf(u"Физика"_s, numberedQuestions(1), {3}) << 0U;
    QTest::newRow("ten questions, the largest seed")
        << testOf(u"Физика"_s, numberedQuestions(10), cycledPlaces(10)) << 4294967295U;
    // Markup as teachers write it, a picture taken in as data and signs
    // written as references: each item on its line as the page has it.
    QTest::newRow("markup and a picture")
        << testOf(u"<i>Степени</i> 7<sup>Б</sup>"_s,
                  {{u"Чему равно <b>x<sup>2</sup></b>? <img src=\"data:image/gif;base64,"
                    u"R0lGODlhAQABAAAAACw=\" alt=\"\">"_s,
                    {u"a &lt; b"_s, u"H<sub>2</sub>O"_s, u"🙂 ≤ ё"_s}},
                   {u"<script>top.hacked=1</script>"_s, {u"1"_s, u"2"_s, u"3"_s}}},
                  {2, 1})
        << 123456789U;
}

void TestVariantsDocument::testAndSeedReadBack()
{
    QFETCH(ArrangedTest, test);
    QFETCH(quint32, seed);
    const VariantsTemplate read = variantsTemplate(renderVariants(test, seed));
    QVERIFY(read.found);
    QCOMPARE(read.pageId, test.pageId);
    QCOMPARE(read.seed, QString::number(seed));
    QCOMPARE(read.key, test.rightPlaces);
    QCOMPARE(read.title, test.title);
    QCOMPARE(read.questions.size(), test.questions.size());
    for (qsizetype q = 0; q < test.questions.size(); ++q) {
        QCOMPARE(read.questions[q].text, test.questions[q].text);
        QCOMPARE(read.questions[q].answers, test.questions[q].answers);
    }
}

void TestVariantsDocument::asciiOnlyWithItsOwnScriptAllowed_data()
{
    QTest::addColumn<ArrangedTest>("test");
    QTest::newRow("ten questions") << testOf(u"Физика"_s, numberedQuestions(10), cycledPlaces(10));
    QTest::newRow("a title that closes itself")
        << testOf(u"</title><script>top.hacked=1</script>"_s, numberedQuestions(1), {1});
}

void TestVariantsDocument::asciiOnlyWithItsOwnScriptAllowed()
{
    QFETCH(ArrangedTest, test);
    const QByteArray document = renderVariants(test, 1);
    QVERIFY(std::all_of(document.begin(), document.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    QCOMPARE(document.count("Content-Security-Policy"), 1);
    const QByteArray allowed = allowedHash(document);
    QVERIFY2(!allowed.isEmpty(), document.left(400).constData());
    QCOMPARE(allowed, browserHash(document));
    // Before anything the test brings, its title included.
    const qsizetype policy = document.indexOf("Content-Security-Policy");
    QVERIFY(policy < document.indexOf("<title>"));
    QVERIFY(policy < document.indexOf("top.hacked") || !document.contains("top.hacked"));
    QVERIFY(document.indexOf("charset=windows-1251") < policy);
    QVERIFY(document.endsWith("</body></html>\r\n"));
    QCOMPARE(document.count("\n"), document.count("\r\n"));
}

// The script is the same for every test, so its policy is too; the test and
// the seed change the title and the template alone, and the same test
// written again gives the same bytes.
void TestVariantsDocument::onlyTheTemplateFollowsTheTest()
{
    const ArrangedTest test = testOf(u"Физика"_s, numberedQuestions(3), {1, 2, 3});
    const ArrangedTest other = testOf(u"Химия"_s, numberedQuestions(4), {3, 3, 1, 2});
    const QByteArray document = renderVariants(test, 5);
    QCOMPARE(renderVariants(test, 5), document);
    QVERIFY(renderVariants(test, 6) != document);
    QCOMPARE(scriptText(renderVariants(other, 6)), scriptText(document));
    QCOMPARE(allowedHash(renderVariants(other, 6)), allowedHash(document));
    const QList<QByteArray> lines = document.split('\n');
    const QList<QByteArray> reseeded = renderVariants(test, 6).split('\n');
    QCOMPARE(reseeded.size(), lines.size());
    QStringList differing;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (lines[n] != reseeded[n])
            differing.append(QString::fromLatin1(reseeded[n]));
    }
    QCOMPARE(differing.size(), 1);
    QVERIFY2(differing.first().startsWith(u"<template id=test "_s), qPrintable(differing.first()));
}

void TestVariantsDocument::seedDrawnFromTheSource_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("0") << 0.0 << 0U;
    QTest::newRow("a half") << 0.5 << 2147483648U;
    QTest::newRow("just under 1") << 0.99999999999 << 4294967295U;
    // Outside what a source gives, yet a seed.
    QTest::newRow("1") << 1.0 << 4294967295U;
}

void TestVariantsDocument::seedDrawnFromTheSource()
{
    QFETCH(double, draw);
    QFETCH(quint32, seed);
    ForcedSource source({draw});
    QCOMPARE(drawVariantsSeed(source), seed);
}

QTEST_GUILESS_MAIN(TestVariantsDocument)
#include "tst_variantsdocument.moc"
