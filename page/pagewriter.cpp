#include "page/pagewriter.h"

#include "blank/numbertext.h"
#include "page/answerarrangement.h"
#include "page/contentpolicy.h"
#include "page/pageencoding.h"

#include <QStringList>

#include <array>
#include <span>

using namespace Qt::StringLiterals;

namespace {

const QString SiteAddress = QStringLiteral(VOPRONIK_SITE_ADDRESS);
const QString SiteLabel = QStringLiteral(VOPRONIK_SITE_LABEL);

// The fixed lines of the page, in the order they are written; the lines that
// carry the title, the site, the questions and the key are built between them.

constexpr auto PageStart = std::to_array<QStringView>({
    u"<html lang=\"ru\"><head>",
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
    u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
});

// Only narrow screens, touch screens and paper get the rules in @media, so the
// page looks on a desktop as it always has. The first two keep the desktop's
// lines where they were: outside the body's first child Firefox's quirks mode
// no longer drops the top margin, and a label as a plain inline box would
// count for no height of its own in a line that has no bare text.
constexpr auto PageStyle = std::to_array<QStringView>({
    u"<style>",
    u"main > :first-child { margin-top: 0 }",
    u"label { display: inline-block }",
    u"@media (max-width: 40em) {",
    u" body { overflow-wrap: anywhere }",
    u" table, tbody, tr, td { display: block; width: auto }",
    u" tr:first-child > td:first-child { display: none }",
    u" textarea { width: 100%; box-sizing: border-box }",
    u"}",
    u"@media (max-width: 40em), (pointer: coarse) {",
    u" label { display: block; min-height: 44px; padding-left: 36px; text-indent: -36px }",
    u" label input { width: 24px; height: 24px; margin: 10px 12px 10px 0; vertical-align: middle }",
    u" #anyCheck { min-height: 44px; min-width: 44px; padding: 0 24px; font-size: 16px }",
    u"}",
    // On paper the page is a test to fill in by hand: lines for the name, no
    // note, button, instruction or field that only means something on a
    // screen, and no question cut by a page break. Once checked (the check
    // copies its log into the body), it is the student's record: the results
    // and the whole log, which a printed textarea would cut to its rows.
    u"@media print {",
    u" @page { margin: 15mm }",
    u" main > p:first-child, main > br, #anyCheck, textarea, td:first-child { display: none }",
    u" body:not([data-log]) li > div + b, body:not([data-log]) li > input,",
    u" body:not([data-log]) #rezCaption { display: none }",
    u" main::before {",
    u"  content: \"Фамилия, имя ________________________________________\"",
    u"   \"\\A Класс ______________\" \"\\A Дата ______________\";",
    u"  display: block; white-space: pre-wrap; line-height: 2.5",
    u" }",
    u" table { background: none }",
    u" li { break-inside: avoid }",
    u" input[type=radio] {",
    u"  appearance: none; box-sizing: border-box; width: 0.8em; height: 0.8em;",
    u"  margin: 0 0.4em 0 0; border: 1px solid #000; border-radius: 50%; vertical-align: -0.05em",
    u" }",
    u" input[type=radio]:checked { border-width: 0.4em }",
    u" li > input { border: 0; padding: 0; font: inherit }",
    u" #rezCaption { display: block; margin-top: 1em }",
    u" body[data-log]::after { content: attr(data-log); display: block; white-space: pre-line }",
    u"}",
    u"</style>",
    u"<title>",
});

constexpr auto InstructionPanel = std::to_array<QStringView>({
    u"</title></head>",
    u"<main>",
    u" <P><i><font face=\"Arial\" size=\"2\">Тестирование требует разрешения запуска ",
    u" активного содержимого страницы: <br>",
    u"<b><font color=\"#000080\">программы-сценария проверки результата теста.",
    u"</font></b></font></i> ",
    u"<BR></P>",
});

constexpr auto TableStart = std::to_array<QStringView>({
    u"<TABLE width=\"100%\" bgColor= #E0E0E0 role=\"presentation\">",
    u"<TBODY>",
    u"<TR>",
    u"<TD width=\"500\"> &nbsp;</TD>",
    u"<TD> <p align=\"center\"><b><font color=\"#000080\" size=\"2\">",
    u"Страница создана с помощью программы VOPRONIK </font></b>",
    u" </TD></TR>",
    u"<TR>",
    u"<TD width=\"500\">",
    // The lightest pure green with a contrast of 4.5:1 on the panel's grey.
    u"<P><i><b><FONT color=\"#007400\">",
    u" - Пометьте точкой ответ, который вы считаете правильным.<br>",
    u" - После прохождения теста нажмите кнопку «Проверка».",
    u"</FONT></b></i></P></TD>",
    u" <TD>",
    u"<p align=\"center\"><font color=\"#000080\" size=\"2\">Сайт автора ",
    u"программы: </font>",
    u"<font color=\"#FF0000\"><b><br>",
});

constexpr auto TableEnd = std::to_array<QStringView>({
    u"</b></font></TD></TR>",
    u"</TBODY></TABLE>",
    u"",
    u"<OL>",
});

constexpr auto QuestionEnd = std::to_array<QStringView>({
    u"<P></P>",
});

constexpr auto ListEnd = std::to_array<QStringView>({
    u"</LI>",
    u"</OL>",
    u"",
    u"<INPUT id=anyCheck type=button value=\"Проверка\"> ",
    u"<BR><BR><B id=rezCaption>Ваши результаты:</B><BR><TEXTAREA name=rez rows=3 cols=70 ",
    u"value=\"\" type=\"text\" readonly aria-labelledby=rezCaption></TEXTAREA>",
    u"</main>",
    u"",
});

// The handler is attached by id, the key is an array literal and the time is
// taken from toTimeString(), so the check runs in every current browser.
constexpr auto ScriptStart = std::to_array<QStringView>({
    u"<SCRIPT language=JavaScript>",
    u"<!-- ",
    u"document.getElementById(\"anyCheck\").onclick=function() {",
});

constexpr auto ScriptCheck = std::to_array<QStringView>({
    u"var q=confirm(\"Проверить выполненный тест?\")",
    u"if (q) {",
    u"for (i = 0; i < vop; i++) ",
    u"{",
    u"n=a",
    u"a+=document.all(\"R\"+i+k[i]).checked",
    u"if (n<a) document.all(\"rem\"+i).value=\" Правильно \"",
    u"else",
    u"document.all(\"rem\"+i).value=\" Ответ неверен \"",
    u"}",
    u"osh-=a ",
    u" alert(\"Правильных ответов: \" + a  + \".\")",
    u"xdate=new Date()",
    u"xs=new String(xdate)",
    u"xs=xdate.toTimeString().slice(0,8)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, too long to stand as one literal
    u"document.all.rez.value=document.all.rez.value+\"Правильных: \"+a+\" ошибок: \"+osh+\", "
    u"время: \"+xs+\".\\n\"",
    u"if (lms) lmsSend(a, vop, k)",
    u"document.body.setAttribute(\"data-log\",document.all.rez.value)",
    u"}",
    u"}",
});

// In a course of an LMS (SCORM 1.2) the first check goes to its gradebook;
// alone, the page finds no LMS and does as it always did. The API is looked
// for in the window and up to seven parents, then in the opener and its
// parents, where LMSs put it; a window of another origin throws on every
// look, so each look and each call is guarded. An LMS takes a status the
// page never set as completed once the page goes, so an unchecked test is
// marked incomplete at the start; leaving finishes the session (pagehide
// fires on phones too, where unload may not).
constexpr auto ScriptLms = std::to_array<QStringView>({
    u"var lms=lmsFind(window) || lmsFind(window.opener)",
    u"if (lms && lmsDo(\"LMSInitialize\")==\"true\") lmsBegin()",
    u"else lms=null",
    u"function lmsFind(w) {",
    u"for (var up=0; w && up<8; up++) {",
    u"try { if (w.API) return w.API } catch (e) {}",
    u"try { w=w.parent==w ? null : w.parent } catch (e) { w=null }",
    u"}",
    u"return null",
    u"}",
    u"function lmsDo(name) {",
    u"try { return String(lms[name](\"\")) } catch (e) { return \"false\" }",
    u"}",
    u"function lmsGet(element) {",
    u"try { return String(lms.LMSGetValue(element)) } catch (e) { return \"\" }",
    u"}",
    u"function lmsSet(element, value) {",
    u"try { return String(lms.LMSSetValue(element, String(value)))==\"true\" }",
    u"catch (e) { return false }",
    u"}",
    u"function lmsBegin() {",
    u"var status=lmsGet(\"cmi.core.lesson_status\")",
    u"var fresh=status==\"\" || status==\"not attempted\"",
    u"if (fresh && lmsSet(\"cmi.core.lesson_status\", \"incomplete\")) lmsDo(\"LMSCommit\")",
    u"window.addEventListener(\"pagehide\", lmsEnd)",
    u"}",
    u"function lmsEnd() {",
    u"if (lms) lmsDo(\"LMSFinish\")",
    u"lms=null",
    u"}",
    // Later checks stay on the page: a second try cannot raise the grade.
    u"function lmsSend(a, vop, k) {",
    u"var sent=[lmsSet(\"cmi.core.score.min\", 0), lmsSet(\"cmi.core.score.max\", 100),",
    u" lmsSet(\"cmi.core.score.raw\", vop ? Math.round(100*a/vop) : 0),",
    u" lmsSet(\"cmi.core.lesson_status\", \"completed\")]",
    u"for (var i=0; i<vop; i++) lmsAnswer(i, k[i])",
    u"sent.push(lmsDo(\"LMSCommit\")==\"true\")",
    u"lmsEnd()",
    u"document.all.rez.value=document.all.rez.value+(sent.indexOf(false)<0 ?",
    u" \"Результат отправлен в курс; засчитывается эта проверка.\" :",
    u" \"Результат не удалось отправить в курс; сообщите преподавателю.\")+\"\\n\"",
    u"}",
    u"function lmsAnswer(i, key) {",
    u"var at=\"cmi.interactions.\"+i+\".\", marked=0",
    u"for (var r=1; r<=3; r++) if (document.getElementById(\"R\"+i+r).checked) marked=r",
    u"lmsSet(at+\"id\", \"Q\"+(i+1))",
    u"lmsSet(at+\"type\", \"choice\")",
    u"if (marked) lmsSet(at+\"student_response\", marked)",
    u"lmsSet(at+\"correct_responses.0.pattern\", key)",
    u"lmsSet(at+\"result\", marked==key ? \"correct\" : \"wrong\")",
    u"}",
});

constexpr auto ScriptEnd = std::to_array<QStringView>({
    u"// -->",
    u"</SCRIPT>",
});

constexpr auto PageEnd = std::to_array<QStringView>({
    u"",
    u" ",
    u"</TD></TR></TABLE>",
    u" ",
    u"</body></html>",
});

void append(QStringList& lines, std::span<const QStringView> fixed)
{
    for (const QStringView line : fixed)
        lines.append(line.toString());
}

void appendHead(QStringList& lines, const QString& title)
{
    append(lines, PageStart);
    for (const QStringView line : PageStyle)
        lines.append(styleEscaped(line));
    lines.append(title);
    append(lines, InstructionPanel);
    lines.append(u"<H1><FONT color=\"#FF0000\">"_s + title + u"</FONT> </H1>"_s);
    append(lines, TableStart);
    // A new window, so that following the link never unloads the test from a course.
    lines.append(u"<a href=\""_s + SiteAddress + u"\" target=\"_blank\" rel=\"noopener\">"_s +
                 SiteLabel + u"</a>"_s);
    append(lines, TableEnd);
}

// Each answer's text is the label of its radio, the three answers are one
// group named by the question, and the result field is named by its caption
// and the question's number; only the script writes into it.
void appendQuestion(QStringList& lines, const Module1& state, int q, const RadioOffsets& offsets)
{
    const QString number = QString::number(q);
    const QString group = QString::number(q + 1);
    const int block = 4 * q;
    lines.append(u"<LI><B id=Q"_s + number + u'>' + state.Items[block + 1] + u"</B> "_s);
    lines.append(u"<DIV role=radiogroup aria-labelledby=Q"_s + number + u'>');
    for (int radio = 0; radio < 3; ++radio) {
        lines.append(u"<DIV><LABEL><INPUT id=R"_s + number + QString::number(radio + 1) +
                     u" type=radio name=radio"_s + group + QChar(u'>') +
                     state.Items[block + offsets[radio]] + u"</LABEL></DIV>"_s);
    }
    lines.append(u"</DIV>"_s);
    lines.append(u"<B>Результат ответа: </B> <input type=text name=rem"_s + number +
                 u" size=15 maxlength=15 "_s);
    lines.append(u" value=\" Не проверено\" readonly aria-label=\"Результат ответа на вопрос "_s +
                 group + u"\">"_s);
    append(lines, QuestionEnd);
}

void appendScript(QStringList& lines, const Module1& state)
{
    QStringList script;
    append(script, ScriptStart);
    script.append(u"var a=0, i=0, l=\"\", vop="_s + signSlot(state.QuestionCount) +
                  u", osh=vop, n=0"_s);
    script.append(u"var k=["_s + state.AnswerKey + QChar(u']'));
    append(script, ScriptCheck);
    append(script, ScriptLms);
    append(script, ScriptEnd);
    for (const QString& line : std::as_const(script))
        lines.append(scriptEscaped(line));
}

} // namespace

QString pageHtml(Module1& state, UniformSource& source)
{
    beginPage(state, source);
    QStringList lines;
    appendHead(lines, state.TestTitle);
    // The item table holds no question beyond the tenth.
    Q_ASSERT(state.QuestionCount <= Module1::MaxQuestions);
    const int questionCount = qMin<int>(state.QuestionCount, Module1::MaxQuestions);
    for (int q = 0; q < questionCount; ++q)
        appendQuestion(lines, state, q, arrangeQuestion(state, source));
    endPage(state);
    append(lines, ListEnd);
    const qsizetype scriptFrom = lines.size();
    appendScript(lines, state);
    // The policy names the script's hash, so it goes into the head once the script is written.
    lines.insert(PageStart.size(), contentPolicyLine(lines.sliced(scriptFrom).join(CrLf)));
    append(lines, PageEnd);
    return lines.join(CrLf) + CrLf;
}

QByteArray renderPage(Module1& state, UniformSource& source)
{
    return encodePage(pageHtml(state, source));
}

QString pagePath(const Module1& state)
{
    return state.WorkFolder + state.PageName + QStringLiteral(".htm");
}

FileWrite WritePage(Module1& state, UniformSource& source)
{
    return writeFileAtomically(pagePath(state), renderPage(state, source));
}
