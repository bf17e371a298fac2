#include "page/pageencoding.h"

#include "blank/codepage.h"

#include <QList>

namespace {

qsizetype codePointLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

QByteArray characterReference(QStringView character)
{
    return "&#" + QByteArray::number(character.toUcs4().value(0)) + ';';
}

// Each character on its own, so that one without a byte in the code page
// cannot spoil the characters after it.
QByteArray encodeByCodePoint(const QString& html)
{
    QByteArray bytes;
    bytes.reserve(html.size());
    for (qsizetype i = 0; i < html.size();) {
        const QStringView character = QStringView(html).sliced(i, codePointLength(html, i));
        const std::optional<QByteArray> encoded = encodeWindows1251(character);
        bytes += encoded ? *encoded : characterReference(character);
        i += character.size();
    }
    return bytes;
}

} // namespace

QByteArray encodePage(const QString& html)
{
    if (std::optional<QByteArray> bytes = encodeWindows1251(html))
        return *std::move(bytes);
    return encodeByCodePoint(html);
}
