#include "lms/giftwriter.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView GiftSyntax = u"~=#{}:\\";

// A name is one line of the block: the title's control characters, a line
// break among them, become spaces.
QString questionName(const QString& title, int number)
{
    QString name = title + u' ' + QString::number(number);
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return name;
}

// What Moodle trims from both ends of an answer before it reads it.
bool trimmedOnImport(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\0' || c == u'\v';
}

// Moodle reads "%50%" at the start of an answer as its weight and "[plain]"
// there as its format. A character reference for the first character shows
// the same text on the HTML page and is neither.
QString answerText(const QString& answer)
{
    QString escaped = giftEscaped(answer);
    qsizetype start = 0;
    while (start < escaped.size() && trimmedOnImport(escaped[start]))
        ++start;
    if (start < escaped.size() && escaped[start] == u'%')
        escaped.replace(start, 1, u"&\\#37;"_s);
    else if (start < escaped.size() && escaped[start] == u'[')
        escaped.replace(start, 1, u"&\\#91;"_s);
    return escaped;
}

void appendQuestion(QStringList& lines, const QString& title, const GiftItems& items, int q)
{
    const int block = 4 * q;
    lines.append(u"::"_s + giftEscaped(questionName(title, q + 1)) + u":: [html]"_s +
                 giftEscaped(items[block + 1]) + u" {"_s);
    lines.append(u'=' + answerText(items[block + 2]));
    lines.append(u'~' + answerText(items[block + 3]));
    lines.append(u'~' + answerText(items[block + 4]));
    lines.append(u"}"_s);
}

} // namespace

QString giftEscaped(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (GiftSyntax.contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString giftText(const Module1& state, const GiftItems& items)
{
    QStringList lines;
    const int questionCount = qMin<int>(state.QuestionCount, Module1::MaxQuestions);
    for (int q = 0; q < questionCount; ++q) {
        if (q > 0)
            lines.append(QString());
        appendQuestion(lines, state.TestTitle, items, q);
    }
    return lines.isEmpty() ? QString() : lines.join(CrLf) + CrLf;
}

QByteArray renderGift(const Module1& state, const GiftItems& items)
{
    return giftText(state, items).toUtf8();
}
