#pragma once

// Whether the system hides a file or folder whose name starts with a dot; the
// program's lists show what the system shows. On Linux such a name is hidden.
// Windows has no such rule: only the hidden attribute hides, and a dot-named
// file or folder a program creates has none. Wine 8 (Debian 12) sets that
// attribute on such a name all the same; Wine 10 (Debian 13) does as Windows.

#include "support/wineversion.h"

#ifdef Q_OS_WIN

inline bool dotNamesHidden()
{
    const int wine = wineMajorVersion();
    return wine > 0 && wine <= 8;
}

#else

inline bool dotNamesHidden()
{
    return true;
}

#endif
