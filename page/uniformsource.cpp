#include "page/uniformsource.h"

quint32 secondsSinceMidnight(const QTime& now)
{
    return static_cast<quint32>(now.msecsSinceStartOfDay() / 1000);
}
