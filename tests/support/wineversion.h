#pragma once

// Whether the Windows tests run under Wine, whose files live on the host's
// file system, and which Wine.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <cstdlib>
#include <windows.h>

// The Wine version's first number; 0 on Windows itself.
inline int wineMajorVersion()
{
    using VersionFunction = const char* (*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Through void (*)(), the cast that GCC takes for any function's type.
    const auto version = reinterpret_cast<VersionFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "wine_get_version")));
    return version ? std::atoi(version()) : 0;
}

#else

inline int wineMajorVersion()
{
    return 0;
}

#endif
