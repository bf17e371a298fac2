// Any bytes as a blank file clicked in the file list. Checks that the loader
// decodes them as the file declares (UTF-8 mark, UTF-16 mark in either byte
// order, valid UTF-8, or Windows-1251 byte by byte), splits lines at CR LF, CR and LF without
// losing or inventing any, keeps the line count in range, and answers files of more than 50 lines
// or 1 MiB as too big while keeping the earlier blank.
//
// An input that starts with "\xFFPAD" and one more byte b stands for its rest
// repeated to 1 MiB - 32 + b % 64 bytes, so the size limit is crossed both ways.

#include "blank/blankfile.h"
#include "fuzzcheck.h"
#include "support/scriptedprompts.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView PadMark = "\xFFPAD";
const QString EarlierBlank = u"earlier blank\r\n"_s;

QByteArray fileBytes(QByteArrayView input)
{
    if (!input.startsWith(PadMark) || input.size() < PadMark.size() + 1)
        return input.toByteArray();
    const qsizetype size = MaxBlankFileBytes - 32 + static_cast<unsigned char>(input[4]) % 64;
    QByteArray unit = input.sliced(PadMark.size() + 1).toByteArray();
    if (unit.isEmpty())
        unit = "x";
    QByteArray bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size)
        bytes += unit;
    bytes.truncate(size);
    return bytes;
}

// Windows-1251 one byte at a time, from a table filled by decoding each byte alone.
QString codePageBytewise(QByteArrayView bytes)
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t;
        for (int b = 0; b < 256; ++b) {
            QStringDecoder decoder("windows-1251");
            const char byte = static_cast<char>(b);
            const QString one = decoder.decode(QByteArrayView(&byte, 1));
            FUZZ_CHECK(one.size() == 1,
                       u"byte %1 decodes to %2 characters"_s.arg(b).arg(one.size()));
            t[b] = one[0];
        }
        return t;
    }();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = table[static_cast<unsigned char>(byte)];
    return text;
}

// UTF-16 unit by unit; a lone surrogate and a byte left over at the end each
// stand as U+FFFD.
QString utf16Units(QByteArrayView bytes, bool bigEndian)
{
    QString units;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units +=
            QChar(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    // toUcs4() turns each lone surrogate into U+FFFD. Put back one by one, as
    // fromUcs4() would drop a leading U+FEFF that belongs to the text.
    QString text;
    for (const uint codePoint : units.toUcs4())
        text += QChar::fromUcs4(codePoint);
    if (bytes.size() % 2 != 0)
        text += QChar::ReplacementCharacter;
    return text;
}

QString expectedText(QByteArrayView bytes)
{
    // fromUtf8() drops a mark at the start of what it is given, so the rest is
    // decoded behind a letter: a second mark belongs to the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8("a" + bytes.sliced(3).toByteArray()).sliced(1);
    if (bytes.startsWith("\xFF\xFE"))
        return utf16Units(bytes.sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16Units(bytes.sliced(2), true);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (!ascii) {
        const QString utf8 = QString::fromUtf8(bytes);
        if (utf8.toUtf8() == bytes)
            return utf8;
    }
    return codePageBytewise(bytes);
}

QString withCrLf(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fileBytes(QByteArrayView(data, static_cast<qsizetype>(size)));
    QTemporaryDir& folder = scratchFolder();
    {
        QFile file(folder.filePath(u"blank.txt"_s));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
                   file.errorString());
    }

    Module1 state;
    startUp(state, folder.path());
    state.BlankText = EarlierBlank;
    for (int slot = 0; slot < Module1::ItemSlots; ++slot)
        state.Items[slot] = u"slot "_s + QString::number(slot);
    qint16 lineCount = -1;
    ScriptedPrompts prompts;
    int hookCalls = 0;
    const SelectionBoxes boxes =
        loadClickedFile(state, lineCount, u"blank.txt"_s, prompts, [&] { ++hookCalls; });

    const QByteArrayView read =
        QByteArrayView(bytes).first(qMin(bytes.size(), MaxBlankFileBytes + 1));
    const QStringList lines = linesOf(expectedText(read), MaxBlankFileLines + 1);
    const bool tooBig = bytes.size() > MaxBlankFileBytes || lines.size() > MaxBlankFileLines;
    const QString detail =
        u"%1 bytes, %2 lines, count %3"_s.arg(bytes.size()).arg(lines.size()).arg(lineCount);

    FUZZ_CHECK(prompts.shown().isEmpty(), prompts.texts().join(u" | "_s));
    FUZZ_CHECK(lineCount >= 0 && lineCount <= MaxBlankFileLines + 1, detail);
    FUZZ_CHECK(hookCalls <= lineCount, detail);
    // A file over 1 MiB may be answered from its size alone, as "more than 50
    // lines", or from what was read of it; either way slots hold its lines or
    // stay as they were.
    const bool fromSize = bytes.size() > MaxBlankFileBytes && hookCalls == 0;
    if (fromSize) {
        FUZZ_CHECK(lineCount == MaxBlankFileLines + 1, detail);
    } else {
        FUZZ_CHECK(lineCount == qMin<qsizetype>(lines.size(), MaxBlankFileLines + 1), detail);
        FUZZ_CHECK(hookCalls == lineCount, detail);
    }
    for (int n = 1; n < Module1::ItemSlots; ++n) {
        const QString expected = !fromSize && n <= qMin<int>(lineCount, 40)
                                     ? lines[n - 1]
                                     : u"slot "_s + QString::number(n);
        FUZZ_CHECK(state.Items[n] == expected, u"slot %1: %2 instead of %3"_s.arg(n).arg(
                                                   visible(state.Items[n]), visible(expected)));
    }
    FUZZ_CHECK(state.Items[0] == u"slot 0"_s, detail);

    if (tooBig) {
        FUZZ_CHECK(boxes.title == TooBigTitle, detail);
        FUZZ_CHECK(boxes.preview == QString(), detail);
        FUZZ_CHECK(state.BlankText == EarlierBlank, detail);
        return 0;
    }
    const QString text = withCrLf(lines);
    FUZZ_CHECK(boxes.title == u"blank"_s, detail);
    FUZZ_CHECK(state.BlankText == text, detail + u"\nloaded:   "_s + visible(state.BlankText) +
                                            u"\nexpected: "_s + visible(text));
    FUZZ_CHECK(boxes.preview == text, detail);
    return 0;
}
