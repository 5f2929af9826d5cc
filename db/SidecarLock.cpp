/*
 * Takes a flock on the sidecar by polling without blocking, and keeps the descriptor in fd_ as the
 * sign of holding it. FileIdentity reads the device and inode behind a path.
 */
#include "db/SidecarLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

SidecarLock::Result SidecarLock::tryAcquire(const QString& databaseFile, Mode mode, int waitMs) {
    // A lock already held is dropped first, so a failed change of mode leaves none.
    release();
    const QByteArray path = QFile::encodeName(pathFor(databaseFile));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
    if (fd < 0) return Result::Unavailable;
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const int stepMs = 10;
    // At least one try is made, even with waitMs 0. With 25 the tries come at 0, 10, 20 and 30.
    for (int waited = 0;; waited += stepMs) {
        if (::flock(fd, operation) == 0) {
            fd_ = fd;
            return Result::Acquired;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    ::close(fd);
    return Result::Busy;
}

void SidecarLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the descriptor releases the flock
    fd_ = -1;
}

FileIdentity FileIdentity::of(const QString& path) {
    // Stays invalid when stat fails, and then compares equal to nothing.
    FileIdentity id;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.valid = true;
    }
    return id;
}
