#pragma once

// How this system's file systems measure a file's name against their limit of
// 255 for one name: Linux's count the bytes of its UTF-8, Windows' its UTF-16
// units.

#include <QStringView>

inline constexpr qsizetype FileNameLimit = 255;

qsizetype fileNameUnits(QStringView name);
