#include "ui/linecontrol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace {

QAccessibleInterface* separatorFor(const QString& className, QObject* object)
{
    auto* line = qobject_cast<LineControl*>(object);
    if (line && className == QLatin1StringView(LineControl::staticMetaObject.className()))
        return new QAccessibleWidget(line, QAccessible::Separator);
    return nullptr;
}

} // namespace

LineControl::LineControl(QPoint from, QPoint to, int width, QColor colour, QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , colour_(colour)
{
    // Without it a line is an empty pane to a screen reader. Installing twice adds nothing.
    QAccessible::installFactory(separatorFor);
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
