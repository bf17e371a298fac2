#include "ui/linecontrol.h"

#include <QPainter>
#include <QPen>
#include <QRect>

LineControl::LineControl(QPoint from, QPoint to, int width, QColor colour, QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , colour_(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect strip = QRect(from, to).normalized().adjusted(-width, -width, width, width);
    setGeometry(strip);
    from_ = from - strip.topLeft();
    to_ = to - strip.topLeft();
}

void LineControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from_, to_);
}
