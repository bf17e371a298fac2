#pragma once

// The faces that draw the classic dialog font, MS Sans Serif, on this system.
// Under that name Windows has a bitmap face of a few fixed sizes, which does not
// follow the desktop's scaling, and other systems have nothing.

#include <QStringList>

namespace look {

// Best first; each keeps MS Sans Serif's widths and height closely enough for
// the texts to fit the controls that were measured in it.
QStringList msSansSerifFaces();

} // namespace look
