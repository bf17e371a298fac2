#include "blank/namelimit.h"

qsizetype fileNameUnits(QStringView name)
{
    return name.toUtf8().size();
}
