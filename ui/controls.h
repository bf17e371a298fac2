#pragma once

// How a window sets itself up and places its controls at fixed positions of
// its client area, each named after the control so that tests and the
// handlers find it. A window's constructor then says only what is its own.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class LineControl;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

enum class WindowFrame { Resizable, FixedSize };

// Names the window, gives it the program's icon, the size of its client area
// and the light palette the control tables' colours were chosen on.
void setUpWindow(QWidget* window, const QString& name, QSize clientSize, WindowFrame frame);

// A control of the given kind, made with the window as its parent.
template <typename Control>
Control* placeControl(QWidget* window, const QString& name, const QRect& where)
{
    auto* control = new Control(window);
    control->setObjectName(name);
    control->setGeometry(where);
    return control;
}

// Without a font of their own, the controls below take the window's.
QLabel* placeLabel(QWidget* window, const QString& name, const QString& text, const QRect& where,
                   const std::optional<QFont>& font = std::nullopt);
// Centred at the top of its place, in a colour of its own.
QLabel* placeHeading(QWidget* window, const QString& name, const QString& text, const QRect& where,
                     const QFont& font, const QColor& colour);
QPushButton* placeButton(QWidget* window, const QString& name, const QString& text,
                         const QRect& where, const std::optional<QFont>& font = std::nullopt);
QLineEdit* placeLineBox(QWidget* window, const QString& name, const QRect& where,
                        const QFont& font);
// Multi-line, with both scroll bars, lines never wrapped; Tab moves the focus on.
QPlainTextEdit* placeTextBox(QWidget* window, const QString& name, const QRect& where,
                             const QFont& font);
LineControl* placeLine(QWidget* window, const QString& name, QPoint from, QPoint to, int width,
                       const QColor& colour);

void setTextColour(QWidget* control, const QColor& colour);

// Tab and Shift+Tab go through controls in this order and round again.
void chainTabOrder(const QList<QWidget*>& controls);
