#pragma once

// Makes every write past the given size fail with EFBIG while it lives, even
// for root, whom file permissions do not bind. Windows has no such limit for
// a process: there `Available` is false and a test of it skips.

#ifdef Q_OS_WIN

class FileSizeLimit {
public:
    static constexpr bool Available = false;
    explicit FileSizeLimit(long long /*bytes*/) {}
};

#else

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    static constexpr bool Available = true;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

#endif
