// The page's Content-Security-Policy names the page's own script by the hash
// a browser computes, and the teacher's markup reaches the page as written.

#include "page/contentpolicy.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray ScriptStartTag = "<SCRIPT language=JavaScript>";

QByteArray pageOf(Module1 state, const QList<double>& draws, PageKind kind = PageKind::SelfChecking)
{
    ForcedSource source(draws);
    return renderPage(arrangeTest(state, source, state.Items), kind);
}

// The page's own script element is its last: nothing of the blank follows it.
QByteArray scriptTextAsWritten(const QByteArray& page)
{
    const qsizetype from = page.lastIndexOf(ScriptStartTag) + ScriptStartTag.size();
    const qsizetype to = page.indexOf("</SCRIPT>", from);
    return page.sliced(from, to - from);
}

QByteArray sha256Base64(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
}

// What a browser hashes: the element's text after its parser turned CR LF into LF.
QByteArray browserHash(const QByteArray& page)
{
    QByteArray text = scriptTextAsWritten(page);
    text.replace("\r\n", "\n");
    return sha256Base64(text);
}

// The hash the page's policy line allows, or nothing when the line is not
// the whole policy this page must have.
QByteArray allowedHash(const QByteArray& page)
{
    static const QRegularExpression policy(
        uR"(^<meta http-equiv="Content-Security-Policy" content="script-src 'sha256-([A-Za-z0-9+/]{43}=)'; object-src 'none'; base-uri 'none'">$)"_s);
    const QList<QByteArray> lines = page.split('\n');
    for (const QByteArray& line : lines) {
        const QRegularExpressionMatch match = policy.match(QString::fromLatin1(line.trimmed()));
        if (match.hasMatch())
            return match.captured(1).toLatin1();
    }
    return {};
}

} // namespace

class TestContentPolicy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void policyAllowsTheScriptAsTheBrowserHoldsIt_data();
    void policyAllowsTheScriptAsTheBrowserHoldsIt();
    void hashFollowsTheScriptNotTheBlank_data();
    void hashFollowsTheScriptNotTheBlank();
    void hashSourceOfAScriptElement_data();
    void hashSourceOfAScriptElement();
    void policyComesBeforeAnythingOfTheBlank();
    void markupComesOutAsWritten_data();
    void markupComesOutAsWritten();
};

// Each kind of page has a policy of its own script.
void TestContentPolicy::policyAllowsTheScriptAsTheBrowserHoldsIt_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<bool>("keyless");
    for (const bool keyless : {false, true}) {
        const char* kind = keyless ? "without a key" : "checking itself";
        QTest::addRow("%s, no questions", kind) << 0 << QList<double>{0.5} << keyless;
        QTest::addRow("%s, one question", kind) << 1 << QList<double>{0.9} << keyless;
        QTest::addRow("%s, three questions", kind)
            << 3 << QList<double>{0.10, 0.50, 0.90} << keyless;
        QTest::addRow("%s, ten questions", kind)
            << 10 << QList<double>{0.60, 0.20, 0.90} << keyless;
    }
}

void TestContentPolicy::policyAllowsTheScriptAsTheBrowserHoldsIt()
{
    QFETCH(int, questions);
    QFETCH(QList<double>, draws);
    QFETCH(bool, keyless);
    const QByteArray page = pageOf(stateWithBlank(blankLines(questions), questions), draws,
                                   keyless ? PageKind::Keyless : PageKind::SelfChecking);
    QCOMPARE(page.contains("var pageKind=\"keyless\""), keyless);
    QCOMPARE(page.count("Content-Security-Policy"), 1);
    const QByteArray allowed = allowedHash(page);
    QVERIFY2(!allowed.isEmpty(), page.left(400).constData());
    QCOMPARE(allowed, browserHash(page));
    // The file's own bytes hash otherwise: a browser would block the script.
    QVERIFY(scriptTextAsWritten(page).contains("\r\n"));
    QVERIFY(allowed != sha256Base64(scriptTextAsWritten(page)));
}

// The key, the count and the page's identifier, made from the title and the
// questions as they stand, are in the script: any of them changes the hash,
// and the same page written again keeps it.
void TestContentPolicy::hashFollowsTheScriptNotTheBlank_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("sameHash");
    QTest::newRow("another key") << 3 << QList<double>{0.90, 0.50, 0.10} << u"Физика"_s << false;
    QTest::newRow("another count") << 4 << QList<double>{0.10, 0.50, 0.90} << u"Физика"_s << false;
    QTest::newRow("another title")
        << 3 << QList<double>{0.10, 0.50, 0.90} << u"Химия <b>8</b>"_s << false;
    QTest::newRow("the same page again")
        << 3 << QList<double>{0.10, 0.50, 0.90} << u"Физика"_s << true;
}

void TestContentPolicy::hashFollowsTheScriptNotTheBlank()
{
    QFETCH(int, questions);
    QFETCH(QList<double>, draws);
    QFETCH(QString, title);
    QFETCH(bool, sameHash);
    const QByteArray first = pageOf(stateWithBlank(blankLines(3), 3), {0.10, 0.50, 0.90});
    Module1 state = stateWithBlank(blankLines(questions), questions);
    state.TestTitle = title;
    const QByteArray second = pageOf(state, draws);
    QCOMPARE(allowedHash(second), browserHash(second));
    QCOMPARE(allowedHash(second) == allowedHash(first), sameHash);
}

// Expected hashes computed apart, with Python's hashlib, of the text between the tags.
void TestContentPolicy::hashSourceOfAScriptElement_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("source");
    const QString alert = u"'sha256-J8+4/wmqNoqVGih0Xof49bzVEIwR8aHhR5HvZK1wlzY='"_s;
    QTest::newRow("LF") << u"<SCRIPT language=JavaScript>\nalert(1)\n</SCRIPT>"_s << alert;
    QTest::newRow("CR LF") << u"<SCRIPT language=JavaScript>\r\nalert(1)\r\n</SCRIPT>"_s << alert;
    QTest::newRow("lone CR") << u"<script>\ralert(1)\r</script>"_s << alert;
    // A character outside ASCII stands in the file as a reference, which a
    // script holds as it is.
    QTest::newRow("outside ASCII") << u"<script>\nЖ\n</script>"_s
                                   << u"'sha256-B0wLDYicdA/aDqZfSKpD011gBECiNFYFw/QIguafVYU='"_s;
    QTest::newRow("empty") << u"<script></script>"_s
                           << u"'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"_s;
}

void TestContentPolicy::hashSourceOfAScriptElement()
{
    QFETCH(QString, element);
    QFETCH(QString, source);
    QCOMPARE(scriptHashSource(element), source);
    QCOMPARE(contentPolicyLine(element), u"<meta http-equiv=\"Content-Security-Policy\" "
                                         u"content=\"script-src "_s +
                                             source + u"; object-src 'none'; base-uri 'none'\">"_s);
}

// A policy holds only for what the parser meets after it: the title, which
// may close itself and open a script, must come later.
void TestContentPolicy::policyComesBeforeAnythingOfTheBlank()
{
    Module1 state = stateWithBlank(blankLines(1), 1);
    state.TestTitle = u"</title><script>top.hacked=1</script>"_s;
    const QByteArray page = pageOf(state, {0.10});
    const qsizetype policy = page.indexOf("<meta http-equiv=\"Content-Security-Policy\"");
    QVERIFY(policy > 0);
    QVERIFY(policy < page.indexOf("<style>"));
    QVERIFY(policy < page.indexOf("<title>"));
    QVERIFY(policy < page.indexOf("top.hacked"));
    QVERIFY(page.indexOf("charset=windows-1251") < policy);
}

// The manual's and the examples' markup, and what else teachers put into
// blanks, goes into the page byte for byte: the browser's policy, not the
// writer, keeps active content from running, so even that stays as written.
void TestContentPolicy::markupComesOutAsWritten_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("manual: bold") << u"<b>жирный</b>"_s
                                  << QByteArray(
                                         "<b>&#1078;&#1080;&#1088;&#1085;&#1099;&#1081;</b>");
    QTest::newRow("manual: superscript") << u"x<sup>2</sup>"_s << QByteArray("x<sup>2</sup>");
    QTest::newRow("manual: subscript") << u"H<sub>2</sub>O"_s << QByteArray("H<sub>2</sub>O");
    QTest::newRow("manual: italic")
        << u"<i>курсив</i>"_s << QByteArray("<i>&#1082;&#1091;&#1088;&#1089;&#1080;&#1074;</i>");
    QTest::newRow("manual: signs as references")
        << u"a &lt; b &amp;amp; c"_s << QByteArray("a &lt; b &amp;amp; c");
    QTest::newRow("example: formula")
        << u"<i>a</i><sup>2</sup> + <i>b</i><sup>2</sup> = <i>c</i><sup>2</sup>"_s
        << QByteArray("<i>a</i><sup>2</sup> + <i>b</i><sup>2</sup> = <i>c</i><sup>2</sup>");
    QTest::newRow("underline and break")
        << u"<u>a</u><br>b<BR/>c"_s << QByteArray("<u>a</u><br>b<BR/>c");
    QTest::newRow("font") << u"<font color=\"#0000FF\" face=\"Arial\" size=\"4\">x</font>"_s
                          << QByteArray(R"(<font color="#0000FF" face="Arial" size="4">x</font>)");
    QTest::newRow("picture as data")
        << u"<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" alt=\"\">"_s
        << QByteArray(R"(<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" alt="">)");
    QTest::newRow("style, link and frame")
        << u"<span style=\"color: #800000\"><a href=\"a.htm\">a</a></span><iframe src=\"b.htm\">"_s
        << QByteArray("<span style=\"color: #800000\"><a href=\"a.htm\">a</a></span><iframe "
                      "src=\"b.htm\">");
    QTest::newRow("active content as written")
        << u"<IMG SRC=x OnError=top.hacked=1><script>top.hacked=2</script>"_s
        << QByteArray("<IMG SRC=x OnError=top.hacked=1><script>top.hacked=2</script>");
}

void TestContentPolicy::markupComesOutAsWritten()
{
    QFETCH(QString, markup);
    QFETCH(QByteArray, written);
    Module1 state = stateWithBlank({markup, markup, u"b"_s, u"c"_s}, 1);
    state.TestTitle = markup;
    const QByteArray page = pageOf(state, {0.10});
    QVERIFY(page.contains("\r\n<LI><B id=Q0>" + written + "</B> \r\n"));
    QVERIFY(page.contains(" type=radio name=radio1>" + written + "</LABEL></DIV>\r\n"));
    QVERIFY(page.contains("<title>\r\n" + written + "\r\n</title>"));
    QVERIFY(page.contains("\r\n<H1><FONT color=\"#FF0000\">" + written + "</FONT> </H1>\r\n"));
}

QTEST_GUILESS_MAIN(TestContentPolicy)
#include "tst_contentpolicy.moc"
