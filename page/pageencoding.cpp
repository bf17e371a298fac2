#include "page/pageencoding.h"

#include <QList>
#include <QStringEncoder>

namespace {

QByteArray encodeByCodePoint(const QString& html)
{
    QByteArray bytes;
    bytes.reserve(html.size());
    QStringEncoder encoder(PageCodePage);
    for (qsizetype i = 0; i < html.size();) {
        const qsizetype length = html[i].isHighSurrogate() && i + 1 < html.size() &&
                                         html[i + 1].isLowSurrogate()
                                     ? 2
                                     : 1;
        const QStringView character = QStringView(html).sliced(i, length);
        QByteArray encoded = encoder.encode(character);
        if (encoder.hasError()) {
            encoder.resetState();
            encoded = "&#" + QByteArray::number(character.toUcs4().value(0)) + ';';
        }
        bytes += encoded;
        i += length;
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
