#pragma once

// Faults that bind for root too, and a way to show that a failed operation
// left the folder exactly as it was. Each fault that this machine cannot make
// says why, so the test can skip with that reason.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <thread>

// Every entry under the folder, by relative path: its kind, and a regular
// file's bytes. Other kinds (FIFOs, devices) are never opened.
QMap<QString, QByteArray> snapshotOf(const QString& folder);

// Makes a folder or file refuse changes while it lives.
class Lock {
public:
    enum class Kind {
        Permissions,   // chmod: binds only for a user that is not root
        Immutable,     // chattr +i: needs CAP_LINUX_IMMUTABLE and a file system that has it
        ReadOnlyMount, // the folder bind-mounted onto itself read-only: needs CAP_SYS_ADMIN
    };
    Lock(const QString& path, Kind kind);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Empty when the lock holds; otherwise why it cannot be made here.
    QString unavailable;

private:
    void release();
    QString path_;
    Kind kind_;
    bool held_ = false;
};

// Bytes this process has read through system calls so far (rchar in /proc/self/io).
qint64 bytesReadSoFar();

// Writes into a FIFO without end from a thread until stopped. It holds the
// FIFO open for reading and writing itself, so a reader never sees the end.
class EndlessWriter {
public:
    explicit EndlessWriter(const QString& fifo);
    ~EndlessWriter();
    EndlessWriter(const EndlessWriter&) = delete;
    EndlessWriter& operator=(const EndlessWriter&) = delete;
    bool started() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Releases a reader stuck in open() of a FIFO if the guarded code has not come
// back after the given seconds, by opening the FIFO for writing once; then a
// hang shows as a failed check instead of a test that never ends.
class FifoWatchdog {
public:
    FifoWatchdog(const QString& fifo, int seconds);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    // Stops the watch; true when it had to release a hung reader.
    bool stop();

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// A folder for one test under the test's build folder rather than /tmp, which
// may be a tmpfs without the immutable flag.
QString scratchTemplate();
