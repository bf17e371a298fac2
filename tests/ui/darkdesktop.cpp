/*
 * Builds a palette of near-white text on dark greys, starting from the colours Qt derives and then
 * replacing those for text, boxes, selection and bevels.
 */
#include "darkdesktop.h"

#include <QColor>

QPalette darkDesktopPalette()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xEE, 0xEE, 0xEC);
    QPalette dark(window, window);
    // Setting a role without naming a group changes its active, inactive and disabled colours
    // alike.
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
    dark.setColor(QPalette::AlternateBase, QColor(0x3A, 0x3A, 0x3A));
    dark.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9E));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
    dark.setColor(QPalette::Dark, QColor(0x1B, 0x1B, 0x1B));
    return dark;
}
