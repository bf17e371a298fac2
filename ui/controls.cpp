#include "ui/controls.h"

#include "ui/captionroomstyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

template <typename Control> Control* place(QWidget* window, const QString& name, const QRect& where)
{
    auto* control = new Control(window);
    control->setObjectName(name);
    control->setGeometry(where);
    return control;
}

} // namespace

QLabel* placeLabel(QWidget* window, const QString& name, const QString& text, const QRect& where)
{
    auto* label = place<QLabel>(window, name, where);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* placeButton(QWidget* window, const QString& name, const QString& text,
                         const QRect& where)
{
    auto* button = place<QPushButton>(window, name, where);
    button->setText(text);
    // One style for the buttons of a window, made with its first one.
    auto* style = window->findChild<CaptionRoomStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (!style)
        style = new CaptionRoomStyle(window);
    button->setStyle(style);
    return button;
}

QLineEdit* placeLineBox(QWidget* window, const QString& name, const QRect& where)
{
    return place<QLineEdit>(window, name, where);
}

QPlainTextEdit* placeTextBox(QWidget* window, const QString& name, const QRect& where)
{
    auto* box = place<QPlainTextEdit>(window, name, where);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in the other boxes; a blank has no use for tabs.
    box->setTabChangesFocus(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

void setTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

void chainTabOrder(const QList<QWidget*>& controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}
