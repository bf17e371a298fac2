// Any title, item texts, question count from 0 to 10 and answer draws through
// the page writer. Checks that the page decodes as the Windows-1251 it declares
// and gives back every character (literally, or as a numeric character
// reference where the code page has none), that each question shows each
// answer of its block exactly once with the right one at the radio its key
// digit names, that the key holds exactly one digit from 1 to 3 per question,
// that a page showing a picture has the pictures' style, and that every src
// of an <img> the picture reader finds lies inside its item.
//
// Input: one byte (count = low 7 bits % 11; high bit: texts are raw UTF-16
// instead of UTF-8), then fields split by the separator: title, items of
// slots 1 to 41, and one byte per draw. Items never hold CR or LF in the
// program (the parser and the loader end lines there), so they are dropped
// from the items here; the title keeps them.

#include "fuzzcheck.h"
#include "page/pagewriter.h"
#include "pictures/imageelements.h"
#include "support/forcedsource.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Lines of the fixed head before the list: the title's own line breaks add two
// each, as the title stands in it twice, and a page that shows a picture has
// the line of its style after the first four.
constexpr int HeadLines = 85;
constexpr int PictureStyleLine = 4;
constexpr int LinesPerQuestion = 9;
constexpr int FirstRadioLine = 2;

bool showsPicture(const Module1& state, int count)
{
    for (int slot = 1; slot <= 4 * count; ++slot) {
        if (holdsImage(state.Items[slot]))
            return true;
    }
    return false;
}

// Each src the picture reader finds lies inside its item, after the one before.
void checkImageSources(const QString& item)
{
    qsizetype after = 0;
    for (const ImageSource& src : imageSources(item)) {
        FUZZ_CHECK(src.start >= after && src.length >= 0 && src.start + src.length <= item.size(),
                   u"src outside its item: "_s + visible(item));
        after = src.start + src.length;
    }
}

QString textOf(QByteArrayView bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    if (!text.isEmpty())
        std::memcpy(text.data(), bytes.data(), text.size() * sizeof(QChar));
    return text;
}

// The page's text as the code page gave it back must equal the written text,
// character by character, except that each character outside ASCII stands as "&#N;".
void checkDecodesBack(const QString& html, const QByteArray& bytes)
{
    FUZZ_CHECK(std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }),
               u"page bytes are not all ASCII"_s);
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    FUZZ_CHECK(!decoder.hasError(), u"page bytes are not Windows-1251"_s);
    qsizetype j = 0;
    for (qsizetype i = 0; i < html.size();) {
        const bool pair =
            html[i].isHighSurrogate() && i + 1 < html.size() && html[i + 1].isLowSurrogate();
        const QStringView character = QStringView(html).sliced(i, pair ? 2 : 1);
        i += character.size();
        if (character[0].unicode() < 0x80 && QStringView(decoded).sliced(j).startsWith(character)) {
            j += character.size();
            continue;
        }
        // A lone surrogate has no code point; it may only stand as the replacement character.
        const char32_t codePoint = character.size() == 1 && character[0].isSurrogate()
                                       ? 0xFFFD
                                       : character.toUcs4().value(0);
        const QString reference = u"&#"_s + QString::number(codePoint) + u';';
        FUZZ_CHECK(QStringView(decoded).sliced(j).startsWith(reference),
                   u"character U+%1 at %2 is lost: "_s.arg(QString::number(codePoint, 16)).arg(i) +
                       visible(decoded.mid(j, 20)));
        j += reference.size();
    }
    FUZZ_CHECK(j == decoded.size(), u"page has more than was written"_s);
}

void checkQuestions(const Module1& state, const QStringList& lines, int first, int count)
{
    FUZZ_CHECK(lines.size() > first + count * LinesPerQuestion, u"page too short"_s);
    for (int q = 0; q < count; ++q) {
        const int at = first + q * LinesPerQuestion;
        const QString block = u"question %1: "_s.arg(q);
        FUZZ_CHECK(lines[at] == u"<LI><B id=Q%1>"_s.arg(q) + state.Items[4 * q + 1] + u"</B> "_s,
                   block + visible(lines[at]));
        QStringList shown;
        for (int radio = 1; radio <= 3; ++radio) {
            const QString prefix =
                u"<DIV><LABEL><INPUT id=R%1%2 type=radio name=radio%3>"_s.arg(q).arg(radio).arg(q +
                                                                                                1);
            const QString suffix = u"</LABEL></DIV>"_s;
            const QString& line = lines[at + FirstRadioLine + radio - 1];
            FUZZ_CHECK(line.startsWith(prefix) && line.endsWith(suffix), block + visible(line));
            shown.append(line.sliced(prefix.size()).chopped(suffix.size()));
        }
        QStringList answers{state.Items[4 * q + 2], state.Items[4 * q + 3], state.Items[4 * q + 4]};
        const QString rightAnswer = answers[0];
        const int keyDigit = state.AnswerKey.split(u',').value(q).toInt();
        FUZZ_CHECK(keyDigit >= 1 && keyDigit <= 3, block + state.AnswerKey);
        FUZZ_CHECK(shown[keyDigit - 1] == rightAnswer,
                   block + u"radio of the key shows "_s + visible(shown[keyDigit - 1]));
        shown.sort();
        answers.sort();
        FUZZ_CHECK(shown == answers, block + u"answers shown: "_s + visible(shown.join(u" | "_s)));
    }
    FUZZ_CHECK(lines[first + count * LinesPerQuestion] == u"</LI>"_s,
               u"list does not end after the questions"_s);
}

// The script follows the list and holds no user text, so its key line is found by search.
void checkScriptKey(const Module1& state, const QStringList& lines, int scriptFrom, int count)
{
    const QStringList script = lines.mid(scriptFrom);
    const auto isKeyLine = [](const QString& line) { return line.startsWith(u"var k=["_s); };
    FUZZ_CHECK(std::count_if(script.begin(), script.end(), isKeyLine) == 1, u"not one key line"_s);
    const QString keyLine = *std::find_if(script.begin(), script.end(), isKeyLine);
    FUZZ_CHECK(keyLine.endsWith(u']'), visible(keyLine));
    const QString key = keyLine.sliced(7).chopped(1);
    FUZZ_CHECK(key == state.AnswerKey, visible(keyLine) + u" against "_s + state.AnswerKey);
    const QStringList digits = key.isEmpty() ? QStringList{} : key.split(u',');
    FUZZ_CHECK(digits.size() == count, visible(keyLine));
    for (const QString& digit : digits)
        FUZZ_CHECK(digit == u"1"_s || digit == u"2"_s || digit == u"3"_s, visible(keyLine));
    const QString countText = u" "_s + QString::number(count);
    const auto isCountLine = [&](const QString& line) {
        return line == u"var a=0, i=0, l=\"\", vop="_s + countText + u", osh=vop, n=0"_s;
    };
    FUZZ_CHECK(std::count_if(script.begin(), script.end(), isCountLine) == 1,
               u"question count line"_s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int count = (data[0] & 0x7F) % 11;
    const bool utf16 = data[0] & 0x80;
    const QList<QByteArrayView> fields =
        fieldsOf(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));

    Module1 state;
    startUp(state, u"/nonexistent"_s);
    state.TestTitle = textOf(fields[0], utf16);
    for (int slot = 1; slot < Module1::ItemSlots; ++slot) {
        QString item = textOf(fields.value(slot), utf16);
        item.remove(u'\r');
        item.remove(u'\n');
        checkImageSources(item);
        state.Items[slot] = item;
    }
    state.QuestionCount = static_cast<qint16>(count);
    QList<double> draws;
    for (const char b : fields.value(Module1::ItemSlots))
        draws.append(static_cast<unsigned char>(b) / 256.0);
    if (draws.isEmpty())
        draws = {0.10, 0.50, 0.90};

    ForcedSource source(draws);
    const QString html = pageHtml(state, source);
    const QString key = state.AnswerKey;
    ForcedSource sameSource(draws);
    const QByteArray bytes = renderPage(state, sameSource);
    FUZZ_CHECK(state.AnswerKey == key, u"the same draws gave another key"_s);

    checkDecodesBack(html, bytes);
    const QStringList lines = html.split(u"\r\n"_s);
    FUZZ_CHECK(lines.value(1).contains(u"charset=windows-1251"_s), u"code page not declared"_s);
    const bool picture = showsPicture(state, count);
    FUZZ_CHECK(lines.value(PictureStyleLine).startsWith(u"<style>@media"_s) == picture,
               picture ? u"no style for the pictures"_s : u"a style for pictures it lacks"_s);
    const int first =
        HeadLines + (picture ? 1 : 0) + 2 * static_cast<int>(state.TestTitle.count(u"\r\n"_s));
    FUZZ_CHECK(lines.value(first - 1) == u"<OL>"_s, u"list does not start after the head"_s);
    checkQuestions(state, lines, first, count);
    checkScriptKey(state, lines, first + count * LinesPerQuestion, count);
    return 0;
}
