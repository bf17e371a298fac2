#include "ui/look.h"

#include "ui/fontfaces.h"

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
    return fontOf(msSansSerifFaces(), points, style);
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icons/vopronik.png"));
}

QPalette formPalette()
{
    const QColor face(0xF0, 0xF0, 0xF0);
    const QColor ink(Qt::black);
    const QColor white(Qt::white);
    // Dark enough for white text on it at 4.5:1 and more.
    const QColor highlight(0x00, 0x66, 0xCC);
    const QColor greyText(0x6D, 0x6D, 0x6D);

    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    set(QPalette::Window, face);
    set(QPalette::WindowText, ink);
    set(QPalette::Button, face);
    set(QPalette::ButtonText, ink);
    set(QPalette::Base, white);
    set(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    set(QPalette::Text, ink);
    set(QPalette::BrightText, white);
    set(QPalette::PlaceholderText, greyText);
    set(QPalette::Light, white);
    set(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    set(QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
    set(QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
    set(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    set(QPalette::Highlight, highlight);
    set(QPalette::HighlightedText, white);
    set(QPalette::Link, QColor(0x00, 0x00, 0xEE));
    set(QPalette::LinkVisited, QColor(0x55, 0x1A, 0x8B));
    set(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    set(QPalette::ToolTipText, ink);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, greyText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xC0, 0xC0, 0xC0));
    return palette;
}

} // namespace look
