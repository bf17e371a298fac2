#include "ui/dialogprompts.h"

#include "ui/boxtext.h"
#include "ui/look.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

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
    // Boxes belong to the window the user works in, the selection or the editing
    // window, one of which is in view at a time; the About window beside them owns
    // none. A window just shown may not be active yet.
    const auto worksIn = [](const QWidget* window) {
        return window && window->isVisible() && window->windowType() == Qt::Window;
    };
    if (QWidget* active = QApplication::activeWindow(); worksIn(active))
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.cbegin(), windows.cend(), worksIn);
    return found != windows.cend() ? *found : nullptr;
}
