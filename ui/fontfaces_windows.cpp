#include "ui/fontfaces.h"

namespace look {

QStringList msSansSerifFaces()
{
    // Microsoft Sans Serif is MS Sans Serif's outline twin, with its metrics, on
    // every Windows. Wine lacks it and puts Tahoma where Windows puts it (the
    // dialog font, MS Shell Dlg), with much the same widths.
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")};
}

} // namespace look
