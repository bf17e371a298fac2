#pragma once

// Whether the system hides a file or folder whose name starts with a dot; the
// program's lists show what the system shows. On Linux such a name is hidden.
// Windows has no such rule: only the hidden attribute hides, and a dot-named
// file or folder a program creates has none. Wine 8 (Debian 12) sets that
// attribute on such a name all the same; Wine 10 (Debian 13) does as Windows.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <cstdlib>
#include <windows.h>

// The Wine version's first number; 0 on Windows itself.
inline int wineMajorVersion()
{
    using VersionFunction = const char* (*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto version =
        reinterpret_cast<VersionFunction>(GetProcAddress(ntdll, "wine_get_version"));
    return version ? std::atoi(version()) : 0;
}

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
