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
    // Pages outside the code page are encoded a character at a time, and opening
    // the converter costs more than encoding one. Its error flag stays raised
    // once set, so a text fits when its bytes decode back to it; that also
    // refuses any look-alike. Stateless: a lone surrogate at the end must not
    // wait for its partner.
    thread_local QStringEncoder encoder(CodePageName, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (decodeWindows1251(bytes) != text)
        return std::nullopt;
    return bytes;
}
