#pragma once

// The prompts of the running program: modal Qt message boxes and input
// dialogs, shown over the window the user is working in.

#include "blank/prompts.h"

class QWidget;

class DialogPrompts final : public Prompts {
public:
    void message(const QString& text, const QString& caption, Icon icon) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    QString askText(const QString& prompt, const QString& caption,
                    const QString& defaultAnswer) override;

private:
    static QWidget* owner();
};
