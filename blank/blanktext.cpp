#include "blank/blanktext.h"

#include "blank/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

constexpr QByteArrayView Utf8Bom = "\xEF\xBB\xBF";
// Windows editors save "Unicode" text as UTF-16 behind one of these marks.
constexpr QByteArrayView Utf16LeBom = "\xFF\xFE";
constexpr QByteArrayView Utf16BeBom = "\xFE\xFF";

bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// A surrogate without its partner is as broken as a bad UTF-8 sequence.
void replaceLoneSurrogates(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

QString decodeUtf16(QByteArrayView units, QStringDecoder::Encoding byteOrder)
{
    // Only whole units are decoded: a file cut off inside one ends in U+FFFD,
    // which the decoder itself does not give for a single stray byte.
    const qsizetype wholeUnits = units.size() - units.size() % 2;
    QStringDecoder decoder(byteOrder, QStringDecoder::Flag::Stateless |
                                          QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(units.first(wholeUnits));
    if (wholeUnits < units.size())
        text += QChar::ReplacementCharacter;
    replaceLoneSurrogates(text);
    return text;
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
    if (bytes.startsWith(Utf16LeBom))
        return decodeUtf16(bytes.sliced(Utf16LeBom.size()), QStringDecoder::Utf16LE);
    if (bytes.startsWith(Utf16BeBom))
        return decodeUtf16(bytes.sliced(Utf16BeBom.size()), QStringDecoder::Utf16BE);
    if (hasNonAscii(bytes) && bytes.isValidUtf8()) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        return decoder.decode(bytes);
    }
    return decodeWindows1251(bytes);
}

QByteArray encodeBlank(const QString& text)
{
    // Code-page bytes that happen to be valid UTF-8 ("Рђ" is D0 90, "А" in UTF-8)
    // would load as another text, so such a blank is kept as UTF-8 too.
    if (const std::optional<QByteArray> bytes = encodeWindows1251(text);
        bytes && decodeBlank(*bytes) == text)
        return *bytes;
    QStringEncoder utf8(QStringEncoder::Utf8);
    return Utf8Bom.toByteArray() + QByteArray(utf8.encode(text));
}
