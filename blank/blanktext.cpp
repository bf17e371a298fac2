#include "blank/blanktext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

constexpr QByteArrayView Utf8Bom = "\xEF\xBB\xBF";

bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeCodePage(QByteArrayView bytes)
{
    QStringDecoder decoder(BlankCodePage);
    return decoder.decode(bytes);
}

} // namespace

QString decodeBlank(QByteArrayView bytes)
{
    if (bytes.startsWith(Utf8Bom)) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        return decoder.decode(bytes.sliced(Utf8Bom.size()));
    }
    if (hasNonAscii(bytes)) {
        if (std::optional<QString> text = decodeStrictUtf8(bytes))
            return *text;
    }
    return decodeCodePage(bytes);
}

bool fitsCodePage(const QString& text)
{
    QStringEncoder encoder(BlankCodePage);
    (void)encoder.encode(text);
    return !encoder.hasError();
}

QByteArray encodeBlank(const QString& text)
{
    QStringEncoder encoder(BlankCodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    QStringEncoder utf8(QStringEncoder::Utf8);
    return Utf8Bom.toByteArray() + QByteArray(utf8.encode(text));
}
