#pragma once

// How the logic asks the user. The windows provide modal Qt dialogs; tests
// provide a scripted fake that records every text and answers in turn.

#include <QString>

// The user's dialogs as the logic sees them: a message, a yes/no question, a text to type.
class Prompts {
public:
    enum class Icon { None, Information };

    virtual ~Prompts() = default;

    // A box with an OK button. An empty caption means the application's title.
    virtual void message(const QString& text, const QString& caption = {},
                         Icon icon = Icon::None) = 0;
    // A box with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    // An input dialog; returns the typed text, or an empty text when cancelled.
    virtual QString askText(const QString& prompt, const QString& caption,
                            const QString& defaultAnswer) = 0;
};

// Reports a failed file operation with the system's description of the error.
void reportError(Prompts& prompts, const QString& errorDescription);

// The same, after a sentence saying what failed ("…: ") and the file's path:
// the system's description may come in English.
void reportError(Prompts& prompts, const QString& failure, const QString& path,
                 const QString& errorDescription);
