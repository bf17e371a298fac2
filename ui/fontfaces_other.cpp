#include "ui/fontfaces.h"

namespace look {

QStringList msSansSerifFaces()
{
    // Liberation Sans (fonts-liberation2) gives MS Sans Serif's texts within a
    // few pixels of their width and height; fontconfig's own choice for an
    // unknown name, DejaVu Sans, is a seventh wider and cuts them off.
    return {QStringLiteral("Liberation Sans")};
}

} // namespace look
