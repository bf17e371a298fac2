#include "page/imageelements.h"

#include <optional>
#include <utility>

namespace {

bool isDigitOf(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ||
           (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// The position of the next "<img" that opens an element (not "<imgx"), or -1.
qsizetype nextImageTag(QStringView markup, qsizetype from)
{
    for (qsizetype at = markup.indexOf(u"<img", from, Qt::CaseInsensitive); at >= 0;
         at = markup.indexOf(u"<img", at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + 4;
        if (after == markup.size() || isSpace(markup[after]) || markup[after] == u'/' ||
            markup[after] == u'>')
            return at;
    }
    return -1;
}

// Reads a start tag's attributes from its name's end as HTML does, recording
// the first src; returns the position after the tag.
qsizetype readAttributes(QStringView markup, qsizetype at, std::optional<ImageSource>& src)
{
    const qsizetype end = markup.size();
    while (at < end) {
        while (at < end && (isSpace(markup[at]) || markup[at] == u'/'))
            ++at;
        if (at == end || markup[at] == u'>')
            return qMin(at + 1, end);
        const qsizetype nameStart = at;
        ++at; // a name may start with "="
        while (at < end && !isSpace(markup[at]) && markup[at] != u'/' && markup[at] != u'>' &&
               markup[at] != u'=')
            ++at;
        const QStringView name = markup.sliced(nameStart, at - nameStart);
        while (at < end && isSpace(markup[at]))
            ++at;
        if (at == end || markup[at] != u'=')
            continue;
        ++at;
        while (at < end && isSpace(markup[at]))
            ++at;
        ImageSource value;
        value.quoted = at < end && (markup[at] == u'"' || markup[at] == u'\'');
        if (value.quoted) {
            const QChar quote = markup[at++];
            value.start = at;
            while (at < end && markup[at] != quote)
                ++at;
            value.length = at - value.start;
            at = qMin(at + 1, end);
        } else {
            value.start = at;
            while (at < end && !isSpace(markup[at]) && markup[at] != u'>')
                ++at;
            value.length = at - value.start;
        }
        if (!src && name.compare(u"src", Qt::CaseInsensitive) == 0) {
            value.url = decodedReferences(markup.sliced(value.start, value.length));
            src = value;
        }
    }
    return end;
}

// A numeric reference's character, or the replacement character for a number
// that names none.
QString numberedCharacter(QStringView digits, int base)
{
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString(QChar::ReplacementCharacter);
    const char32_t character = code;
    return QString::fromUcs4(&character, 1);
}

// The reference at the text's start as its character and its length; an
// empty character when it is none of those decoded.
std::pair<QString, qsizetype> reference(QStringView text)
{
    static const std::pair<QStringView, QChar> Named[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''},
    };
    for (const auto& [name, character] : Named) {
        if (text.startsWith(name, Qt::CaseSensitive))
            return {QString(character), name.size()};
    }
    if (!text.startsWith(u"&#"))
        return {};
    const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
    const qsizetype digitsStart = hex ? 3 : 2;
    qsizetype at = digitsStart;
    while (at < text.size() && isDigitOf(text[at], hex))
        ++at;
    if (at == digitsStart)
        return {};
    const QString character = numberedCharacter(text.sliced(digitsStart, at - digitsStart),
                                                 hex ? 16 : 10);
    return {character, at < text.size() && text[at] == u';' ? at + 1 : at};
}

} // namespace

QList<ImageSource> imageSources(QStringView markup)
{
    QList<ImageSource> sources;
    for (qsizetype at = nextImageTag(markup, 0); at >= 0; ) {
        std::optional<ImageSource> src;
        const qsizetype after = readAttributes(markup, at + 4, src);
        if (src)
            sources.append(*src);
        at = nextImageTag(markup, after);
    }
    return sources;
}

bool holdsImage(QStringView markup)
{
    return nextImageTag(markup, 0) >= 0;
}

QString decodedReferences(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const auto [character, length] =
            text[at] == u'&' ? reference(text.sliced(at)) : std::pair<QString, qsizetype>{};
        if (length == 0) {
            decoded += text[at++];
            continue;
        }
        decoded += character;
        at += length;
    }
    return decoded;
}
