#pragma once

// A file that another program holds open with no sharing, as an editor or a
// copy in progress does on Windows: while this lives, opening the file fails
// with a sharing violation. Where the system has no such hold, unavailable
// says why, so the test can skip with that reason.

#include <QString>

class HeldFile {
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Empty when the file is held.
    QString unavailable;

private:
    [[maybe_unused]] void* handle_ = nullptr; // a file handle, on Windows only
};
