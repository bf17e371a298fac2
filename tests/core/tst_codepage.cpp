/*
 * Checks decodeWindows1251 and encodeWindows1251 against a table written out here, one byte at a
 * time in both directions and then with whole texts. The single-byte tests both take their
 * expected character from characterOf, so a slip there shows in both. Encoding returns an
 * optional: no value means that some character has no byte, which differs from an empty result.
 */
#include "blank/codepage.h"

#include <QTest>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// What the bytes 0x80 to 0xFF of Windows-1251 stand for; 0x98 has no letter
// and stays the C1 control of the same number, as Windows itself reads it.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// Takes 0 to 255. The 0xC0 branch must come before the lookup: UpperHalf lists values up to 0xBF
// only, and its remaining entries are zero. Byte 0xE0 gives 0x0410 + 0x20 = 0x0430, the small а.
char16_t characterOf(int byte)
{
    if (byte < 0x80)
        return static_cast<char16_t>(byte);
    // А to я follow each other from 0xC0 on.
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + byte - 0xC0);
    return UpperHalf.at(static_cast<std::size_t>(byte - 0x80));
}

} // namespace

class TestCodePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyByteDecodesToItsCharacter();
    void everyCharacterEncodesToItsByte();
    void textsOfManyBytes_data();
    void textsOfManyBytes();
    void charactersWithoutAByte_data();
    void charactersWithoutAByte();
    void emptyText();
};

void TestCodePage::everyByteDecodesToItsCharacter()
{
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // The explicit length of 1 lets byte 0 pass as a character instead of ending the text.
        const QString decoded = decodeWindows1251(QByteArrayView(&c, 1));
        QCOMPARE(decoded.size(), 1);
        // Hex numbers make a failure readable even where the character is a control.
        QCOMPARE(QString::number(decoded[0].unicode(), 16), QString::number(characterOf(byte), 16));
    }
}

void TestCodePage::everyCharacterEncodesToItsByte()
{
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = characterOf(byte);
        const std::optional<QByteArray> encoded = encodeWindows1251(QStringView(&character, 1));
        QVERIFY2(encoded.has_value(), qPrintable(QString::number(byte, 16)));
        QCOMPARE(*encoded, QByteArray(1, static_cast<char>(byte)));
    }
}

void TestCodePage::textsOfManyBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("question") << u"Столица России?"_s
                              << QByteArray(
                                     "\xD1\xF2\xEE\xEB\xE8\xF6\xE0 \xD0\xEE\xF1\xF1\xE8\xE8?");
    // The digit 5 is written \x35 because a plain 5 after \xB9 would be read as part of that hex
    // escape.
    QTest::newRow("yo and number sign") << u"Ёж №5 ё"_s << QByteArray("\xA8\xE6 \xB9\x35 \xB8");
    QTest::newRow("line ends and markup")
        << u"<b>Да</b>\r\n"_s << QByteArray("<b>\xC4\xE0</b>\r\n");
    // Without the length 3, QByteArray would stop at the NUL and hold just "a".
    QTest::newRow("nul inside") << u"a\0b"_s << QByteArray("a\0b", 3);
}

void TestCodePage::textsOfManyBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(decodeWindows1251(bytes), text);
    const std::optional<QByteArray> encoded = encodeWindows1251(text);
    QVERIFY(encoded.has_value());
    QCOMPARE(*encoded, bytes);
}

void TestCodePage::charactersWithoutAByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a umlaut") << u"ä"_s;
    // Look-alikes that a best-fit table would turn into another letter.
    QTest::newRow("A with macron") << u"Ā"_s;
    QTest::newRow("infinity") << u"∞"_s;
    QTest::newRow("fi ligature") << u"ﬁ"_s;
    QTest::newRow("full-width A") << u"Ａ"_s;
    QTest::newRow("emoji") << u"😀"_s;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00));
    QTest::newRow("replacement character") << u"\uFFFD"_s;
    // A single character without a byte, here ², refuses the whole text; nothing is dropped or
    // replaced.
    QTest::newRow("one among many") << u"Вопрос: x² = 4?"_s;
}

void TestCodePage::charactersWithoutAByte()
{
    QFETCH(QString, text);
    QVERIFY(!encodeWindows1251(text).has_value());
}

void TestCodePage::emptyText()
{
    QCOMPARE(decodeWindows1251({}), QString());
    const std::optional<QByteArray> encoded = encodeWindows1251(QString());
    // Empty text is a success with no bytes, so callers can tell it from a refusal.
    QVERIFY(encoded.has_value());
    QVERIFY(encoded->isEmpty());
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
