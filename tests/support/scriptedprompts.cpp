#include "support/scriptedprompts.h"

#include <QTest>

void ScriptedPrompts::message(const QString& text, const QString& caption, Icon icon)
{
    shown_.append({Shown::Kind::Message, text, caption, {}, icon});
}

bool ScriptedPrompts::askYesNo(const QString& text, const QString& caption)
{
    shown_.append({Shown::Kind::YesNo, text, caption, {}, Icon::None});
    if (yesNoAnswers_.isEmpty()) {
        qWarning("unexpected yes/no question: %s", qPrintable(text));
        return false;
    }
    return yesNoAnswers_.takeFirst();
}

QString ScriptedPrompts::askText(const QString& prompt, const QString& caption,
                                 const QString& defaultAnswer)
{
    shown_.append({Shown::Kind::Text, prompt, caption, defaultAnswer, Icon::None});
    if (textAnswers_.isEmpty()) {
        qWarning("unexpected input dialog: %s", qPrintable(prompt));
        return {};
    }
    return textAnswers_.takeFirst();
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const Shown& s : shown_)
        result.append(s.text);
    return result;
}
