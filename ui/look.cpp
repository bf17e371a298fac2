#include "ui/look.h"

#include <cmath>

namespace look {

namespace {

QFont fontOf(const QStringList& families, qreal points, int style)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    return font;
}

} // namespace

QFont arial(qreal points, int style)
{
    // Liberation Sans has Arial's metrics, so texts fill their boxes as intended.
    return fontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, points, style);
}

QFont msSansSerif(qreal points, int style)
{
    return fontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans")},
                  points, style);
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icons/vopronik.png"));
}

} // namespace look
