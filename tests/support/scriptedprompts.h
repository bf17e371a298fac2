#pragma once

// A Prompts that records every dialog shown and answers from a queue, so a
// test can assert the exact dialog sequence of a command.

#include "blank/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

class ScriptedPrompts final : public Prompts {
public:
    struct Shown {
        enum class Kind { Message, YesNo, Text };
        Kind kind;
        QString text;
        QString caption;
        QString defaultAnswer;
        Icon icon = Icon::None;
    };

    void queueYesNo(bool answer) { yesNoAnswers_.append(answer); }
    void queueText(const QString& answer) { textAnswers_.append(answer); }

    void message(const QString& text, const QString& caption, Icon icon) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    QString askText(const QString& prompt, const QString& caption,
                    const QString& defaultAnswer) override;

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    // True when every queued answer was used.
    bool allAnswered() const { return yesNoAnswers_.isEmpty() && textAnswers_.isEmpty(); }

private:
    QList<Shown> shown_;
    QList<bool> yesNoAnswers_;
    QStringList textAnswers_;
};
