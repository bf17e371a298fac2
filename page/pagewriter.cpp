#include "page/pagewriter.h"

#include "blank/numbertext.h"
#include "page/contentpolicy.h"
#include "page/pageencoding.h"
#include "page/pageidentity.h"
#include "pagefragments.h"
#include "pictures/imageelements.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <span>

using namespace Qt::StringLiterals;

namespace {

const QString SiteAddress = QStringLiteral(VOPRONIK_SITE_ADDRESS);
const QString SiteLabel = QStringLiteral(VOPRONIK_SITE_LABEL);

// The fixed lines of the page, in the order they are written; the lines that
// carry the title, the site, the questions and the key are built between them,
// and so are the few that differ between the two kinds of page. The styles
// and the script's own lines are web code in files of their own (style.css,
// check.js, lms.js, handin.js, resulttext.js, result.js), made into
// pagefragments.h at build time.

constexpr auto PageStart = std::to_array<QStringView>({
    u"<html lang=\"ru\"><head>",
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
    u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
});

constexpr auto StyleStart = std::to_array<QStringView>({
    u"<style>",
});

constexpr auto StyleEnd = std::to_array<QStringView>({
    u"</style>",
    u"<title>",
});

// Only in pages that show pictures: on a phone none is wider than the screen,
// on paper none wider than the sheet.
constexpr QStringView PictureStyle =
    u"<style>@media (max-width: 40em), print { img { max-width: 100%; height: auto } }</style>";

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
});

constexpr QStringView CheckInstruction = u" - После прохождения теста нажмите кнопку «Проверка».";
constexpr QStringView HandInInstruction =
    u" - После прохождения теста нажмите кнопку «Сдать ответы». Результат сообщит учитель.";

constexpr auto InstructionEnd = std::to_array<QStringView>({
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
});

constexpr QStringView CheckButton = u"<INPUT id=anyCheck type=button value=\"Проверка\"> ";
constexpr QStringView HandInButton = u"<INPUT id=handIn type=button value=\"Сдать ответы\"> ";

constexpr auto ResultsArea = std::to_array<QStringView>({
    u"<BR><BR><B id=rezCaption>Ваши результаты:</B><BR><TEXTAREA name=rez rows=3 cols=70 ",
    u"value=\"\" type=\"text\" readonly aria-labelledby=rezCaption></TEXTAREA>",
});

// Hidden until the first check, when the script (result.js) shows it.
constexpr auto ResultBlock = std::to_array<QStringView>({
    u"<section id=resultBlock hidden aria-labelledby=resultCaption>",
    u"<h2 id=resultCaption>Отправить результат учителю</h2>",
    u"<p id=resultAsk>Впишите фамилию, имя и класс: по ним учитель найдёт ваш результат.</p>",
    u"<p><label for=resultName>Фамилия, имя</label><br><input id=resultName type=text size=40 "
    u"autocomplete=off></p>",
    u"<p><label for=resultClass>Класс</label><br><input id=resultClass type=text size=24 "
    u"autocomplete=off></p>",
    u"<p><label for=resultText>Текст для учителя</label><br><TEXTAREA id=resultText rows=8 "
    u"cols=70 readonly></TEXTAREA></p>",
    u"<p><button id=resultCopy type=button>Копировать</button>",
    u"<button id=resultShare type=button hidden>Поделиться</button>",
    u"<a id=resultMail hidden>Письмом</a></p>",
    u"<p id=resultNote role=status aria-live=polite></p>",
    u"</section>",
    u"</main>",
    u"",
});

constexpr auto ScriptStart = std::to_array<QStringView>({
    u"<SCRIPT language=JavaScript>",
    u"<!-- ",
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

// What tells the two kinds of page apart on the screen.
struct KindLines {
    QStringView instruction;
    QStringView button;
    bool resultFields = true;
};

KindLines kindLines(PageKind kind)
{
    if (kind == PageKind::Keyless)
        return {HandInInstruction, HandInButton, false};
    return {CheckInstruction, CheckButton, true};
}

void append(QStringList& lines, std::span<const QStringView> fixed)
{
    for (const QStringView line : fixed)
        lines.append(line.toString());
}

void appendHead(QStringList& lines, const QString& title, bool withPictures, const KindLines& kind)
{
    append(lines, PageStart);
    if (withPictures)
        lines.append(PictureStyle.toString());
    append(lines, StyleStart);
    for (const QStringView line : pagefragments::PageStyle)
        lines.append(styleEscaped(line));
    append(lines, StyleEnd);
    lines.append(title);
    append(lines, InstructionPanel);
    lines.append(u"<H1><FONT color=\"#FF0000\">"_s + title + u"</FONT> </H1>"_s);
    append(lines, TableStart);
    lines.append(kind.instruction.toString());
    append(lines, InstructionEnd);
    // A new window, so that following the link never unloads the test from a course.
    lines.append(u"<a href=\""_s + SiteAddress + u"\" target=\"_blank\" rel=\"noopener\">"_s +
                 SiteLabel + u"</a>"_s);
    append(lines, TableEnd);
}

// The result field is named by its caption and the question's number; only
// the script writes into it.
void appendResultField(QStringList& lines, int q)
{
    lines.append(u"<B>Результат ответа: </B> <input type=text name=rem"_s + QString::number(q) +
                 u" size=15 maxlength=15 "_s);
    lines.append(u" value=\" Не проверено\" readonly aria-label=\"Результат ответа на вопрос "_s +
                 QString::number(q + 1) + u"\">"_s);
}

// Each answer's text is the label of its radio, and the three answers are one
// group named by the question.
void appendQuestion(QStringList& lines, int q, const ShownQuestion& question, bool resultField)
{
    const QString number = QString::number(q);
    const QString group = QString::number(q + 1);
    lines.append(u"<LI><B id=Q"_s + number + u'>' + question.text + u"</B> "_s);
    lines.append(u"<DIV role=radiogroup aria-labelledby=Q"_s + number + u'>');
    for (int radio = 0; radio < 3; ++radio) {
        lines.append(u"<DIV><LABEL><INPUT id=R"_s + number + QString::number(radio + 1) +
                     u" type=radio name=radio"_s + group + QChar(u'>') + question.answers[radio] +
                     u"</LABEL></DIV>"_s);
    }
    lines.append(u"</DIV>"_s);
    if (resultField)
        appendResultField(lines, q);
    append(lines, QuestionEnd);
}

QString answerKey(const ArrangedTest& test)
{
    QStringList digits;
    for (const int place : test.rightPlaces)
        digits.append(QString::number(place));
    return digits.join(u',');
}

// The line the teacher's results page reads the question count from, the
// same in both kinds of page.
QString countLine(const ArrangedTest& test)
{
    return u"var a=0, i=0, l=\"\", vop="_s + signSlot(static_cast<int>(test.questions.size())) +
           u", osh=vop, n=0"_s;
}

QString pageIdLine(const ArrangedTest& test)
{
    return u"var pageId=\""_s + test.pageId + QChar(u'"');
}

void appendCheckScript(QStringList& script, const ArrangedTest& test)
{
    append(script, pagefragments::CheckStart);
    script.append(countLine(test));
    script.append(u"var k=["_s + answerKey(test) + QChar(u']'));
    script.append(pageIdLine(test));
    append(script, pagefragments::Check);
    append(script, pagefragments::Lms);
    append(script, pagefragments::ResultText);
    append(script, pagefragments::CheckResultText);
    append(script, pagefragments::Result);
    append(script, pagefragments::ResultCheck);
}

// Nothing here comes from the key: of the test, only the count and the identifier.
void appendKeylessScript(QStringList& script, const ArrangedTest& test)
{
    script.append(u"var pageKind=\"keyless\""_s);
    script.append(countLine(test));
    script.append(pageIdLine(test));
    append(script, pagefragments::HandIn);
    append(script, pagefragments::ResultText);
    append(script, pagefragments::HandInText);
    append(script, pagefragments::Result);
    append(script, pagefragments::ResultHandIn);
}

void appendScript(QStringList& lines, const ArrangedTest& test, PageKind kind)
{
    QStringList script;
    append(script, ScriptStart);
    if (kind == PageKind::Keyless)
        appendKeylessScript(script, test);
    else
        appendCheckScript(script, test);
    append(script, ScriptEnd);
    for (const QString& line : std::as_const(script))
        lines.append(scriptEscaped(line));
}

bool showsPictures(const QList<ShownQuestion>& questions)
{
    return std::any_of(questions.begin(), questions.end(), [](const ShownQuestion& question) {
        return holdsImage(question.text) ||
               std::any_of(question.answers.begin(), question.answers.end(),
                           [](const QString& answer) { return holdsImage(answer); });
    });
}

} // namespace

QString pageHtml(const ArrangedTest& test, PageKind kind)
{
    const KindLines kindParts = kindLines(kind);
    QStringList lines;
    appendHead(lines, test.title, showsPictures(test.questions), kindParts);
    for (qsizetype q = 0; q < test.questions.size(); ++q)
        appendQuestion(lines, static_cast<int>(q), test.questions[q], kindParts.resultFields);
    append(lines, ListEnd);
    lines.append(kindParts.button.toString());
    append(lines, ResultsArea);
    append(lines, ResultBlock);
    const qsizetype scriptFrom = lines.size();
    appendScript(lines, test, kind);
    // The policy names the script's hash, so it goes into the head once the script is written.
    lines.insert(PageStart.size(), contentPolicyLine(lines.sliced(scriptFrom).join(CrLf)));
    append(lines, PageEnd);
    return lines.join(CrLf) + CrLf;
}

QString pageHtml(Module1& state, UniformSource& source)
{
    return pageHtml(state, source, ItemTexts(state.Items));
}

QString pageHtml(Module1& state, UniformSource& source, const ItemTexts& items)
{
    return pageHtml(arrangeTest(state, source, items));
}

QByteArray renderPage(const ArrangedTest& test, PageKind kind)
{
    return encodePage(pageHtml(test, kind));
}

QByteArray renderPage(Module1& state, UniformSource& source)
{
    return encodePage(pageHtml(state, source));
}

QByteArray renderPage(Module1& state, UniformSource& source, const ItemTexts& items)
{
    return encodePage(pageHtml(state, source, items));
}
