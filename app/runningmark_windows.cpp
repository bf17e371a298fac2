#include "app/runningmark.h"

#include <qt_windows.h>

// A second copy of the program opens the same mutex, so the mark stays until
// the last copy ends. Without the mark the program still runs; only the setup
// program loses its warning.
RunningMark::RunningMark()
    : mutex_(CreateMutexW(nullptr, FALSE, L"" VOPRONIK_RUNNING_MUTEX))
{
}

RunningMark::~RunningMark()
{
    if (mutex_)
        CloseHandle(mutex_);
}
