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

QString decodeCodePage(QByteArrayView bytes)
{
    // Opening the code page's converter costs more than decoding a whole blank.
    thread_local QStringDecoder decoder(BlankCodePage, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString decodeBlank(QByteArrayView bytes)
{
    if (bytes.startsWith(Utf8Bom)) {
        // Only the one mark is dropped: a text that itself starts with U+FEFF keeps it.
        // Stateless, so a sequence cut off at the end shows as U+FFFD instead of
        // waiting for bytes that never come.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes.sliced(Utf8Bom.size()));
    }
    if (hasNonAscii(bytes) && bytes.isValidUtf8()) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        return decoder.decode(bytes);
    }
    return decodeCodePage(bytes);
}

bool fitsCodePage(const QString& text)
{
    QStringEncoder encoder(BlankCodePage);
    // encode() converts only when its result is taken.
    const QByteArray bytes = encoder.encode(text);
    Q_UNUSED(bytes);
    return !encoder.hasError();
}

QByteArray encodeBlank(const QString& text)
{
    QStringEncoder encoder(BlankCodePage);
    QByteArray bytes = encoder.encode(text);
    // Code-page bytes that happen to be valid UTF-8 ("Рђ" is D0 90, "А" in UTF-8)
    // would load as another text, so such a blank is kept as UTF-8 too.
    if (!encoder.hasError() && decodeBlank(bytes) == text)
        return bytes;
    QStringEncoder utf8(QStringEncoder::Utf8);
    return Utf8Bom.toByteArray() + QByteArray(utf8.encode(text));
}
