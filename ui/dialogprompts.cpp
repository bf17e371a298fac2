#include "ui/dialogprompts.h"

#include "ui/boxtext.h"
#include "ui/look.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

namespace {

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? look::ProgramTitle : caption;
}

void prepare(QMessageBox& box, const QString& text, const QString& caption)
{
    box.setWindowTitle(captionOr(caption));
    // Texts such as the file name rules hold "<" and ">"; they must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(toBoxText(text));
}

} // namespace

void DialogPrompts::message(const QString& text, const QString& caption, Icon icon)
{
    QMessageBox box(owner());
    prepare(box, text, caption);
    box.setIcon(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool DialogPrompts::askYesNo(const QString& text, const QString& caption)
{
    QMessageBox box(owner());
    prepare(box, text, caption);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString DialogPrompts::askText(const QString& prompt, const QString& caption,
                               const QString& defaultAnswer)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(captionOr(caption));
    dialog.setLabelText(toBoxText(prompt));
    dialog.setTextValue(defaultAnswer);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QWidget* DialogPrompts::owner()
{
    // The window just shown may not be active yet, so fall back to any window in view.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->isWindow() &&
            !window->windowFlags().testFlag(Qt::Popup) && window->windowType() != Qt::ToolTip)
            return window;
    }
    return nullptr;
}
