/*
 * Makes files and folders refuse changes, feeds or frees FIFOs from a thread, and records what a
 * folder holds, so a test can compare it before and after a fault. A lock is made in the
 * constructor and undone by release(), which acts only while the lock is held. The two FIFO
 * helpers each run one thread, told to end through an atomic flag and joined before the object is
 * gone.
 */
#include "faults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QMap<QString, QByteArray> snapshotOf(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System bring in dot files, dangling links and FIFOs, so a leftover temporary file
    // cannot go unnoticed. Links to folders are listed but not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QByteArray what;
        // Must come first: isDir() and isFile() follow a link and would describe its target.
        if (info.isSymLink()) {
            what = "link to " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            what = "folder";
        } else if (info.isFile()) {
            QFile file(info.filePath());
            what = file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : "unreadable file";
        } else {
            what = "other";
        }
        entries.insert(root.relativeFilePath(info.filePath()), what);
    }
    return entries;
}

namespace {

// Call it straight after the failed call, while errno still belongs to that call.
QString systemError(const char* what)
{
    return QString::fromLatin1(what) + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
}

bool setImmutable(const QString& path, bool on, QString* error)
{
    // O_NONBLOCK keeps the open from waiting if the path is a FIFO.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = systemError("open");
        return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The flags are read first and one bit is changed, so the file's other attributes survive.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!ok)
        *error = systemError("chattr +i");
    ::close(fd);
    return ok;
}

} // namespace

Lock::Lock(const QString& path, Kind kind)
    : path_(path)
    , kind_(kind)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::Permissions:
        // For root chmod would succeed and yet stop nothing, and a test would take the lock as
        // real.
        if (::geteuid() == 0) {
            unavailable = u"running as root, whom file permissions do not bind"_s;
            return;
        }
        held_ = ::chmod(native.constData(), QFileInfo(path).isDir() ? 0555 : 0444) == 0;
        if (!held_)
            unavailable = systemError("chmod");
        return;
    case Kind::Immutable:
        held_ = setImmutable(path, true, &unavailable);
        return;
    case Kind::ReadOnlyMount:
        if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
            unavailable = systemError("bind mount");
            return;
        }
        // Set between the two mounts, so that release() also undoes the bind when the remount
        // fails.
        held_ = true;
        // Linux ignores MS_RDONLY when a bind mount is made, so read-only takes this second call.
        if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0) {
            unavailable = systemError("read-only remount");
            release();
        }
        return;
    }
}

Lock::~Lock()
{
    release();
}

void Lock::release()
{
    if (!held_)
        return;
    // Cleared first, so the destructor does nothing after an earlier release().
    held_ = false;
    const QByteArray native = QFile::encodeName(path_);
    QString ignored;
    switch (kind_) {
    case Kind::Permissions:
        ::chmod(native.constData(), 0755);
        break;
    case Kind::Immutable:
        setImmutable(path_, false, &ignored);
        break;
    case Kind::ReadOnlyMount:
        ::umount2(native.constData(), MNT_DETACH);
        break;
    }
}

qint64 bytesReadSoFar()
{
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

EndlessWriter::EndlessWriter(const QString& fifo)
{
    // On Linux O_RDWR opens a FIFO without waiting for another end.
    fd_ = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    thread_ = std::thread([this] {
        const QByteArray chunk(qsizetype(64) * 1024, 'x');
        while (!stop_) {
            if (::write(fd_, chunk.constData(), chunk.size()) < 0 && errno == EAGAIN) {
                // The pipe is full: wait for room, but at most 20 ms, so stop_ is soon noticed.
                pollfd ready{fd_, POLLOUT, 0};
                ::poll(&ready, 1, 20);
            }
        }
    });
}

EndlessWriter::~EndlessWriter()
{
    stop_ = true;
    // Join before closing, or the thread could write to a closed descriptor.
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

FifoWatchdog::FifoWatchdog(const QString& fifo, int seconds)
{
    thread_ = std::thread([this, native = QFile::encodeName(fifo), seconds] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done_)
            return;
        fired_ = true;
        // Lets a reader blocked in open() go on, and the close then gives it end of file. With no
        // reader there, O_NONBLOCK makes the open fail instead of hanging this thread.
        const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    });
}

FifoWatchdog::~FifoWatchdog()
{
    stop();
}

bool FifoWatchdog::stop()
{
    done_ = true;
    // After the join fired_ is final. A second call finds nothing to join and gives the same
    // answer.
    if (thread_.joinable())
        thread_.join();
    return fired_;
}

QString scratchTemplate()
{
    return QCoreApplication::applicationDirPath() + u"/scratch-XXXXXX"_s;
}
