// The package's manifest read back with Qt's XML reader: the title exactly as
// typed wherever XML can carry it, never as a character reference, and the
// identifier an XML name of the page it belongs to.

#include "lms/scormmanifest.h"
#include "lms/scormpackage.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString ContentPackaging = u"http://www.imsproject.org/xsd/imscp_rootv1p1p2"_s;

// A title's text as a reader keeps it that drops every piece of text that is
// only white space, as one platform's manifest reader does; "(not CDATA)" for
// text outside a CDATA section.
QString titleKept(QXmlStreamReader& xml)
{
    QString kept;
    for (xml.readNext(); xml.isCharacters(); xml.readNext()) {
        if (!xml.isCDATA())
            return u"(not CDATA)"_s;
        if (!xml.isWhitespace())
            kept += xml.text();
    }
    return xml.isEndElement() ? kept : u"(not text)"_s;
}

// Every <title> of the manifest as such a reader gives it back; fails the
// test on a parse error.
QStringList titlesIn(const QByteArray& manifest)
{
    QStringList titles;
    QXmlStreamReader xml(manifest);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"title" &&
            xml.namespaceUri() == ContentPackaging)
            titles << titleKept(xml);
    }
    if (xml.hasError())
        qWarning("manifest does not parse: %s", qPrintable(xml.errorString()));
    return xml.hasError() ? QStringList{u"(parse error)"_s} : titles;
}

// The manifest without its CDATA sections, where a reference would be markup.
QByteArray outsideCdata(const QByteArray& manifest)
{
    static const QRegularExpression Cdata(u"<!\\[CDATA\\[.*?\\]\\]>"_s,
                                          QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(manifest).remove(Cdata).toUtf8();
}

} // namespace

class TestScormManifest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titleAsTyped_data();
    void titleAsTyped();
    void textXmlCannotHoldIsRefused();
    void noTitleIsRefused();
    void identifierNamesThePage();
    void identifiersOfManyTestsDiffer();
};

void TestScormManifest::titleAsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");
    QTest::newRow("Cyrillic") << u"Физика, 7 класс"_s << u"Физика, 7 класс"_s;
    QTest::newRow("markup") << u"x<sup>2</sup> <b>жирный</b>"_s << u"x<sup>2</sup> <b>жирный</b>"_s;
    QTest::newRow("ampersands and references as text")
        << u"A & B &amp; &#1060; &nbsp;"_s << u"A & B &amp; &#1060; &nbsp;"_s;
    QTest::newRow("quotes") << u"«Ёлки» \"двойные\" 'одинарные'"_s
                            << u"«Ёлки» \"двойные\" 'одинарные'"_s;
    QTest::newRow("emoji") << u"Тест 😀 👩‍🏫"_s << u"Тест 😀 👩‍🏫"_s;
    QTest::newRow("CDATA end") << u"]]> конец"_s << u"]]> конец"_s;
    QTest::newRow("CDATA ends between words") << u"a ]]> b]]>]]>c ]]"_s << u"a ]]> b]]>]]>c ]]"_s;
    QTest::newRow("ampersand before a Cyrillic word")
        << u"Ботаника & экология, 7 «Б»"_s << u"Ботаника & экология, 7 «Б»"_s;
    QTest::newRow("references before Cyrillic words")
        << u"Ботаника &amp; экология &#38; химия"_s << u"Ботаника &amp; экология &#38; химия"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("tab and line breaks")
        << u"Итог\tчетверти\r\nвторой"_s << u"Итог четверти  второй"_s;
    QTest::newRow("other control characters") << u"a\x01"
                                                 u"b\x1f"_s
                                              << u"a b "_s;
    QTest::newRow("lone high surrogate")
        << u"a"_s + QChar(0xD83D) + u"b"_s << u"a"_s + QChar::ReplacementCharacter + u"b"_s;
    QTest::newRow("lone low surrogate at the start")
        << QChar(0xDE00) + u"b"_s << QChar::ReplacementCharacter + u"b"_s;
    QTest::newRow("swapped surrogates")
        << QString(QChar(0xDE00)) + QChar(0xD83D)
        << QString(QChar::ReplacementCharacter) + QChar::ReplacementCharacter;
    QTest::newRow("noncharacters") << u"a\uFFFE\uFFFF"_s << u"a\uFFFD\uFFFD"_s;
    QTest::newRow("C1 controls kept") << u"a\u0085b"_s << u"a\u0085b"_s;
}

void TestScormManifest::titleAsTyped()
{
    QFETCH(QString, title);
    QFETCH(QString, written);
    const QByteArray manifest = scormManifest({u"vopronik-1"_s, title, u"index.htm"_s});
    QVERIFY(!manifest.isEmpty());
    QVERIFY(manifest.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    QVERIFY2(!outsideCdata(manifest).contains("&#"), manifest.constData());
    QCOMPARE(titlesIn(manifest), (QStringList{written, written}));
}

// Only a page name of the program's own could do this; the package is then
// refused rather than written with a broken manifest.
void TestScormManifest::textXmlCannotHoldIsRefused()
{
    QCOMPARE(scormManifest({u"vopronik-1"_s, u"Физика"_s, u"index\x01.htm"_s}), QByteArray());
    QVERIFY(!scormManifest({u"vopronik-1"_s, u"Физика"_s, u"index.htm"_s}).isEmpty());
}

// Whatever a teacher types, the package gets its manifest: no UTF-16 unit,
// alone or between letters, makes the writer refuse the title.
void TestScormManifest::noTitleIsRefused()
{
    for (uint unit = 0; unit <= 0xFFFF; ++unit) {
        const QChar c(static_cast<char16_t>(unit));
        for (const QString& title : {QString(c), u"a"_s + c + u"b"_s}) {
            if (scormManifest({u"vopronik-1"_s, title, u"index.htm"_s}).isEmpty())
                QFAIL(
                    qPrintable(u"the title with U+%1 is refused"_s.arg(unit, 4, 16, QChar(u'0'))));
        }
    }
}

void TestScormManifest::identifierNamesThePage()
{
    const QString first = packageIdentifier("<html>one</html>");
    QVERIFY2(QRegularExpression(u"^[A-Za-z_][A-Za-z0-9._-]*$"_s).match(first).hasMatch(),
             qPrintable(first));
    QCOMPARE(packageIdentifier("<html>one</html>"), first);
    QVERIFY(packageIdentifier("<html>two</html>") != first);
}

// Packages of many tests share one platform, which tells them apart by this
// identifier alone: each has the page's digest whole, none another's.
void TestScormManifest::identifiersOfManyTestsDiffer()
{
    const QRegularExpression wholeDigest(u"^vopronik-[0-9a-f]{16}$"_s);
    constexpr int Tests = 5000;
    QSet<QString> identifiers;
    for (int test = 0; test < Tests; ++test) {
        const QString identifier =
            packageIdentifier("<html>" + QByteArray::number(test) + "</html>");
        QVERIFY2(wholeDigest.match(identifier).hasMatch(), qPrintable(identifier));
        identifiers.insert(identifier);
    }
    QCOMPARE(identifiers.size(), Tests);
}

QTEST_GUILESS_MAIN(TestScormManifest)
#include "tst_scormmanifest.moc"
