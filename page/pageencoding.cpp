#include "page/pageencoding.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

bool isAscii(QChar c)
{
    return c.unicode() < 0x80;
}

qsizetype codePointLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// A lone surrogate has no code point and stands as the replacement character.
QByteArray characterReference(QStringView character)
{
    return "&#" + QByteArray::number(character.toUcs4().value(0)) + ';';
}

} // namespace

QByteArray encodePage(const QString& html)
{
    QByteArray bytes;
    bytes.reserve(html.size());
    for (qsizetype i = 0; i < html.size();) {
        if (isAscii(html[i])) {
            bytes += static_cast<char>(html[i].unicode());
            ++i;
            continue;
        }
        const QStringView character = QStringView(html).sliced(i, codePointLength(html, i));
        bytes += characterReference(character);
        i += character.size();
    }
    return bytes;
}

QString scriptEscaped(QStringView line)
{
    QString escaped;
    escaped.reserve(line.size());
    for (const QChar c : line) {
        if (isAscii(c))
            escaped += c;
        else
            escaped += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    }
    return escaped;
}

QString styleEscaped(QStringView line)
{
    QString escaped;
    escaped.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        if (isAscii(line[i])) {
            escaped += line[i];
            ++i;
            continue;
        }
        const QStringView character = line.sliced(i, codePointLength(line, i));
        escaped += u'\\' + QString::number(character.toUcs4().value(0), 16) + u' ';
        i += character.size();
    }
    return escaped;
}
