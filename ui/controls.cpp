#include "ui/controls.h"

#include "ui/captionroomstyle.h"
#include "ui/linecontrol.h"
#include "ui/look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void setOwnFont(QWidget* control, const std::optional<QFont>& font)
{
    if (font)
        control->setFont(*font);
}

} // namespace

void setUpWindow(QWidget* window, const QString& name, QSize clientSize, WindowFrame frame)
{
    window->setObjectName(name);
    window->setWindowIcon(look::programIcon());
    if (frame == WindowFrame::FixedSize)
        window->setFixedSize(clientSize);
    else
        window->resize(clientSize);
    window->setPalette(look::formPalette());
}

QLabel* placeLabel(QWidget* window, const QString& name, const QString& text, const QRect& where,
                   const std::optional<QFont>& font)
{
    auto* label = placeControl<QLabel>(window, name, where);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    setOwnFont(label, font);
    return label;
}

QLabel* placeHeading(QWidget* window, const QString& name, const QString& text, const QRect& where,
                     const QFont& font, const QColor& colour)
{
    QLabel* heading = placeLabel(window, name, text, where, font);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(heading, colour);
    return heading;
}

QPushButton* placeButton(QWidget* window, const QString& name, const QString& text,
                         const QRect& where, const std::optional<QFont>& font)
{
    auto* button = placeControl<QPushButton>(window, name, where);
    button->setText(text);
    // One style for the buttons of a window, made with its first one.
    auto* style = window->findChild<CaptionRoomStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (!style)
        style = new CaptionRoomStyle(window);
    button->setStyle(style);
    setOwnFont(button, font);
    return button;
}

QLineEdit* placeLineBox(QWidget* window, const QString& name, const QRect& where, const QFont& font)
{
    auto* box = placeControl<QLineEdit>(window, name, where);
    box->setFont(font);
    return box;
}

QPlainTextEdit* placeTextBox(QWidget* window, const QString& name, const QRect& where,
                             const QFont& font)
{
    auto* box = placeControl<QPlainTextEdit>(window, name, where);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in the other boxes; a blank has no use for tabs.
    box->setTabChangesFocus(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(font);
    return box;
}

LineControl* placeLine(QWidget* window, const QString& name, QPoint from, QPoint to, int width,
                       const QColor& colour)
{
    auto* line = new LineControl(from, to, width, colour, window);
    line->setObjectName(name);
    return line;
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
