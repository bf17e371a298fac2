#include "page/pageencoding.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

qsizetype codePointLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

QByteArray characterReference(QStringView character)
{
    return "&#" + QByteArray::number(character.toUcs4().value(0)) + ';';
}

// An encoder keeps reporting an error once it had one, so each character is
// judged by whether its bytes decode back to it.
QByteArray encodeByCodePoint(const QString& html)
{
    QByteArray bytes;
    bytes.reserve(html.size());
    // Stateless: a lone surrogate must not hold over and spoil the next character.
    QStringEncoder encoder(PageCodePage, QStringEncoder::Flag::Stateless);
    QStringDecoder decoder(PageCodePage, QStringDecoder::Flag::Stateless);
    for (qsizetype i = 0; i < html.size();) {
        const QStringView character = QStringView(html).sliced(i, codePointLength(html, i));
        const QByteArray encoded = encoder.encode(character);
        const QString decoded = decoder.decode(encoded);
        bytes += decoded == character ? encoded : characterReference(character);
        i += character.size();
    }
    return bytes;
}

} // namespace

QByteArray encodePage(const QString& html)
{
    QStringEncoder encoder(PageCodePage);
    QByteArray bytes = encoder.encode(html);
    return encoder.hasError() ? encodeByCodePoint(html) : bytes;
}
