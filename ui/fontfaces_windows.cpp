#include "ui/fontfaces.h"

namespace look {

QStringList msSansSerifFaces()
{
    // Microsoft Sans Serif is MS Sans Serif's outline twin, with its metrics, on
    // every Windows. Wine lacks it; there Liberation Sans comes within a few
    // pixels of the same widths. Wine's own stand-in, Tahoma, loses parts of
    // its glyphs when drawn bold at 12 points or scaled to 150 %.
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")};
}

} // namespace look
