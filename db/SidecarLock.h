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

    SidecarLock() = default;
    ~SidecarLock() { release(); }
    SidecarLock(const SidecarLock&) = delete;
    SidecarLock& operator=(const SidecarLock&) = delete;

    // Takes the lock of the database file, retrying for up to waitMs while another holder keeps
    // it; false when it stays held or the sidecar cannot be created.
    bool acquire(const QString& databaseFile, Mode mode, int waitMs);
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
