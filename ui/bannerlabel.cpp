#include "ui/bannerlabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

BannerLabel::BannerLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

QRectF BannerLabel::textRect() const
{
    const QFontMetricsF metrics(font(), this);
    // The ink's box around the baseline: its top is above it, so negative.
    const QRectF ink = metrics.tightBoundingRect(text());
    // On a whole pixel, as a label's text stands at scale 1.
    const qreal baseline = std::round((height() - ink.height()) / 2 - ink.top());
    return {0, baseline - metrics.ascent(), qreal(width()), metrics.height()};
}

void BannerLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect(), TextFlags, text());
}
