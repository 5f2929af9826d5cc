#pragma once
// The embedded engine's stand-in for the server's database locks: a flock on a small file beside
// the database (<file>.lock). Every embedded connection holds it shared for its lifetime; a
// restore needs it exclusively, so it can never swap a file that any connection (of this process
// or another) still has open.
//
// The lock lives on the sidecar, never on the database file: closing any descriptor of the
// database file outside SQLite would drop SQLite's own POSIX locks on it.
#include <QString>
#include <sys/types.h>

class SidecarLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Result {
        Acquired,
        Busy,        // another holder kept it for the whole wait
        Unavailable  // the sidecar can neither be opened nor created (a folder without write access)
    };

    SidecarLock() = default;
    ~SidecarLock() { release(); }
    SidecarLock(const SidecarLock&) = delete;
    SidecarLock& operator=(const SidecarLock&) = delete;

    // Takes the lock of the database file, retrying for up to waitMs while another holder keeps
    // it. A sidecar that exists is used even where it cannot be written.
    Result tryAcquire(const QString& databaseFile, Mode mode, int waitMs);
    bool acquire(const QString& databaseFile, Mode mode, int waitMs) {
        return tryAcquire(databaseFile, mode, waitMs) == Result::Acquired;
    }
    void release();
    bool held() const { return fd_ >= 0; }

    static QString pathFor(const QString& databaseFile) { return databaseFile + QStringLiteral(".lock"); }

private:
    int fd_ = -1;
};

// Which file a path names: device and inode. Cheap enough to compare before every statement.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;

    static FileIdentity of(const QString& path);
    bool operator==(const FileIdentity& o) const {
        return valid && o.valid && device == o.device && inode == o.inode;
    }
};
