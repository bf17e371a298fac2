#include "blank/blankparser.h"

namespace {

constexpr int MaxStoredLines = Module1::ItemSlots - 1;

// Stores the collected line, or shows the limit message when the table is full.
bool storeLine(Module1& state, QString& lineBuffer, Prompts& prompts)
{
    if (state.LineCount >= MaxStoredLines) {
        prompts.message(QStringLiteral("Тест может содержать только 10 вопросов"));
        return false;
    }
    ++state.LineCount;
    state.Items[state.LineCount] = lineBuffer;
    lineBuffer.clear();
    return true;
}

} // namespace

void parseBlank(Module1& state, QString& lineBuffer, QStringView text, Prompts& prompts)
{
    state.LineCount = 0;
    lineBuffer.clear();
    for (const QChar c : text) {
        if (c == u'\n')
            continue;
        if (c != u'\r') {
            lineBuffer.append(c);
            continue;
        }
        if (!storeLine(state, lineBuffer, prompts))
            return;
    }
    if (!lineBuffer.isEmpty())
        storeLine(state, lineBuffer, prompts);
}
