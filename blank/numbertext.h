#pragma once

#include <QString>

// A number as its digits behind one space, or behind its minus sign when
// negative: 10 gives " 10", -3 gives "-3".
inline QString signSlot(int number)
{
    return number < 0 ? QString::number(number) : QChar(u' ') + QString::number(number);
}
