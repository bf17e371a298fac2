#pragma once

// Marks the program as running for as long as the object lives. Windows' setup
// program and uninstaller look for the mark and ask the teacher to close the
// program before they replace or remove its files; other systems need no mark.
class RunningMark {
public:
    RunningMark();
    // NOLINTNEXTLINE(performance-trivially-destructible): on Windows it closes the mutex
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    [[maybe_unused]] void* mutex_ = nullptr; // a named mutex, on Windows only
};
