#include "blank/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool openForReading(QFile& file)
{
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info = {};
        // A FIFO or a regular file is read through the descriptor already open,
        // not opened a second time; from here reads wait for data as usual.
        if (::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode))) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                return true;
        }
        ::close(fd);
    }
    // Everything else (folders, devices, failures) through Qt, which also gives
    // the system's description of a failure.
    return file.open(QIODevice::ReadOnly);
}
