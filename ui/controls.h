#pragma once

// Controls placed at fixed positions of a window's client area, named after
// the control so that tests and the handlers find them.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

QLabel* placeLabel(QWidget* window, const QString& name, const QString& text, const QRect& where);
QPushButton* placeButton(QWidget* window, const QString& name, const QString& text,
                         const QRect& where);
QLineEdit* placeLineBox(QWidget* window, const QString& name, const QRect& where);
// Multi-line, with both scroll bars, lines never wrapped; Tab moves the focus on.
QPlainTextEdit* placeTextBox(QWidget* window, const QString& name, const QRect& where);

void setTextColour(QWidget* control, const QColor& colour);

// Tab and Shift+Tab go through controls in this order and round again.
void chainTabOrder(const QList<QWidget*>& controls);
