#include "pictures/imageelements.h"

#include <array>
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

// Reads a start tag's attributes from its name's end as HTML does.
class TagReader {
public:
    TagReader(QStringView markup, qsizetype at)
        : markup_(markup)
        , at_(at)
    {
    }

    // The first src, if any; leaves the reader after the tag.
    std::optional<ImageSource> firstSource()
    {
        std::optional<ImageSource> src;
        for (;;) {
            skipWhile([](QChar c) { return isSpace(c) || c == u'/'; });
            if (atEnd() || markup_[at_] == u'>')
                return src;
            const QStringView name = attributeName();
            skipWhile(isSpace);
            if (atEnd() || markup_[at_] != u'=')
                continue;
            ++at_;
            skipWhile(isSpace);
            ImageSource value = attributeValue();
            if (!src && name.compare(u"src", Qt::CaseInsensitive) == 0) {
                value.url = decodedReferences(markup_.sliced(value.start, value.length));
                src = value;
            }
        }
    }

    qsizetype after() const { return qMin(at_ + 1, markup_.size()); }

private:
    bool atEnd() const { return at_ >= markup_.size(); }

    template <typename Predicate> void skipWhile(Predicate predicate)
    {
        while (!atEnd() && predicate(markup_[at_]))
            ++at_;
    }

    // A name may start with "=".
    QStringView attributeName()
    {
        const qsizetype start = at_++;
        skipWhile([](QChar c) { return !isSpace(c) && c != u'/' && c != u'>' && c != u'='; });
        return markup_.sliced(start, at_ - start);
    }

    ImageSource attributeValue()
    {
        ImageSource value;
        value.quoted = !atEnd() && (markup_[at_] == u'"' || markup_[at_] == u'\'');
        if (value.quoted) {
            const QChar quote = markup_[at_++];
            value.start = at_;
            skipWhile([quote](QChar c) { return c != quote; });
            value.length = at_ - value.start;
            if (!atEnd())
                ++at_;
        } else {
            value.start = at_;
            skipWhile([](QChar c) { return !isSpace(c) && c != u'>'; });
            value.length = at_ - value.start;
        }
        return value;
    }

    QStringView markup_;
    qsizetype at_;
};

// A numeric reference's character, or the replacement character for a number
// that names none.
QString numberedCharacter(QStringView digits, int base)
{
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {QChar::ReplacementCharacter};
    const char32_t character = code;
    return QString::fromUcs4(&character, 1);
}

// The reference at the text's start as its character and its length; an
// empty character when it is none of those decoded.
std::pair<QString, qsizetype> reference(QStringView text)
{
    static constexpr std::array<std::pair<QStringView, QChar>, 5> Named{{
        {u"&amp;", u'&'},
        {u"&lt;", u'<'},
        {u"&gt;", u'>'},
        {u"&quot;", u'"'},
        {u"&apos;", u'\''},
    }};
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
    const QString character =
        numberedCharacter(text.sliced(digitsStart, at - digitsStart), hex ? 16 : 10);
    return {character, at < text.size() && text[at] == u';' ? at + 1 : at};
}

} // namespace

QList<ImageSource> imageSources(QStringView markup)
{
    QList<ImageSource> sources;
    for (qsizetype at = nextImageTag(markup, 0); at >= 0;) {
        TagReader tag(markup, at + 4);
        if (const std::optional<ImageSource> src = tag.firstSource())
            sources.append(*src);
        at = nextImageTag(markup, tag.after());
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
