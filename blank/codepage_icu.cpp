#include "blank/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* CodePageName = "windows-1251";

} // namespace

QString decodeWindows1251(QByteArrayView bytes)
{
    // Opening the code page's converter costs more than decoding a whole blank.
    thread_local QStringDecoder decoder(CodePageName, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeWindows1251(QStringView text)
{
    // Stateless: a lone surrogate at the end must not wait for its partner.
    QStringEncoder encoder(CodePageName, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}
