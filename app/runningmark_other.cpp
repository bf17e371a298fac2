#include "app/runningmark.h"

// Only Windows' setup program looks for the mark.
RunningMark::RunningMark() = default;

RunningMark::~RunningMark() = default;
