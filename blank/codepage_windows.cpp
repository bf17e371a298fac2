#include "blank/codepage.h"

#include <qt_windows.h>

#include <limits>

namespace {

constexpr UINT CodePage = 1251;

int checkedSize(qsizetype size)
{
    Q_ASSERT(size <= std::numeric_limits<int>::max());
    return static_cast<int>(size);
}

} // namespace

QString decodeWindows1251(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // A single-byte code page gives one UTF-16 unit per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    const int written =
        MultiByteToWideChar(CodePage, 0, bytes.data(), checkedSize(bytes.size()),
                            reinterpret_cast<wchar_t*>(text.data()), checkedSize(text.size()));
    text.truncate(written);
    return text;
}

std::optional<QByteArray> encodeWindows1251(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = checkedSize(text.size());
    // One byte per UTF-16 unit at most; a pair that has no byte is refused anyway.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    BOOL usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, units, length, bytes.data(),
                            checkedSize(bytes.size()), nullptr, &usedDefault);
    if (written == 0 || usedDefault)
        return std::nullopt;
    bytes.truncate(written);
    return bytes;
}
