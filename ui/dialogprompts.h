#pragma once

// The prompts of the running program: modal Qt message boxes and input
// dialogs, shown over the selection or the editing window, whichever is in
// view, never over the About window.

#include "blank/prompts.h"

class QWidget;

// The prompts of the running program: Qt's modal message boxes and input dialogs.
class DialogPrompts final : public Prompts {
public:
    void message(const QString& text, const QString& caption, Icon icon) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    QString askText(const QString& prompt, const QString& caption,
                    const QString& defaultAnswer) override;

private:
    static QWidget* owner();
};
