#pragma once

// A straight line drawn on a window, like the separators of the control
// tables. It covers only the line's own strip and lets clicks pass through;
// screen readers hear a separator.

#include <QColor>
#include <QPoint>
#include <QWidget>

// A separator line of the control tables.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QPoint from, QPoint to, int width, QColor colour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_; // in the widget's own coordinates
    QPoint to_;
    int width_;
    QColor colour_;
};
