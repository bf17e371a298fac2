// Any editor text through the parser, and any answer to the count dialog.
// Checks that the parser stores exactly the CR-ended lines (LF dropped, an
// unended last line kept when not empty), never more than 41, shows the limit
// message once exactly when there are more, and leaves the slots above alone;
// and that a count answer is either refused or a whole number within the bound.
//
// Input: the editor text, then optionally the separator and the count answer.

#include "blank/blankparser.h"
#include "fuzzcheck.h"
#include "generate/generatecommand.h"
#include "support/scriptedprompts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxLines = Module1::ItemSlots - 1;

QStringList expectedLines(QString text)
{
    text.remove(u'\n');
    QStringList lines = text.split(u'\r');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void checkCountAnswer(const QString& answer, int bound)
{
    const std::optional<int> count = questionCountFromAnswer(answer, bound);
    const QString detail = visible(answer) + u" with bound "_s + QString::number(bound);
    FUZZ_CHECK(!count || (*count >= 0 && *count <= bound), detail);
    FUZZ_CHECK(!count || !answer.trimmed().isEmpty(), detail);
    static const QRegularExpression digits(u"^[0-9]{1,6}$"_s);
    const QString trimmed = answer.trimmed();
    if (digits.match(trimmed).hasMatch() && trimmed.toInt() <= bound)
        FUZZ_CHECK(count == trimmed.toInt(), detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArrayView> fields =
        fieldsOf(QByteArrayView(data, static_cast<qsizetype>(size)));
    const QString text = QString::fromUtf8(fields[0]);

    Module1 state;
    for (int slot = 0; slot < Module1::ItemSlots; ++slot)
        state.Items[slot] = u"slot "_s + QString::number(slot);
    state.LineCount = 7;
    QString lineBuffer = u"left over"_s;
    ScriptedPrompts prompts;
    parseBlank(state, lineBuffer, text, prompts);

    const QStringList lines = expectedLines(text);
    const QString detail =
        u"%1 lines, LineCount %2: "_s.arg(lines.size()).arg(state.LineCount) + visible(text);
    FUZZ_CHECK(state.LineCount >= 0 && state.LineCount <= MaxLines, detail);
    FUZZ_CHECK(state.LineCount == qMin<qsizetype>(lines.size(), MaxLines), detail);
    const QStringList limitMessage{u"Тест может содержать только 10 вопросов"_s};
    FUZZ_CHECK(prompts.texts() == (lines.size() > MaxLines ? limitMessage : QStringList{}), detail);
    for (int n = 1; n < Module1::ItemSlots; ++n) {
        const QString expected =
            n <= state.LineCount ? lines[n - 1] : u"slot "_s + QString::number(n);
        FUZZ_CHECK(state.Items[n] == expected, u"slot %1: "_s.arg(n) + visible(state.Items[n]) +
                                                   u" instead of "_s + visible(expected));
    }
    FUZZ_CHECK(state.Items[0] == u"slot 0"_s, detail);

    const int bound = qMin(Module1::MaxQuestions, state.LineCount / 4);
    if (fields.size() > 1)
        checkCountAnswer(QString::fromUtf8(fields[1]), bound);
    return 0;
}
