#pragma once

// What the windows share in their looks: the program's title and icon, the
// fonts and colours of the control tables.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace look {

// The banner, and the caption of every box that names none of its own.
inline const QString ProgramTitle = QStringLiteral("Вопроник");

inline constexpr QColor Navy{0x00, 0x00, 0x80};
inline constexpr QColor Red{0xFF, 0x00, 0x00};
inline constexpr QColor LineBlue{0x00, 0x00, 0xC0};

enum FontStyle { Regular = 0, Bold = 1, Italic = 2 };

// Sizes are points at 96 dots per inch, given in pixels, so the text keeps to
// the fixed control sizes whatever the desktop's font DPI.
QFont arial(qreal points, int style = Regular);
// Drawn with this system's face for it (fontfaces.h).
QFont msSansSerif(qreal points, int style = Regular);

QIcon programIcon();

// The light form the fixed colours above were chosen on, with every role the
// controls draw with, so a dark desktop palette leaves the windows as they are.
QPalette formPalette();

} // namespace look
