#include "db/EmbeddedBackup.h"

#include "db/DbError.h"
#include "db/SidecarLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace embedded_backup {
namespace {

constexpr int kMaxNumber = 1000;
constexpr int kBusyMs = 60000;       // a source locked longer than this fails the backup
constexpr int kLockWaitMs = 2000;    // a backup waits this long for a restore of its source to end
constexpr int kExclusiveWaitMs = 200;

[[noreturn]] void fail(const QString& text) { throw DbError(text); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A file descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// An SQLite connection of its own, closed with its owner.
class Handle {
public:
    Handle(const QString& fileOrUri, int flags) {
        const int rc = sqlite3_open_v2(fileOrUri.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            close();
            fail(text);
        }
        sqlite3_busy_timeout(db_, kBusyMs);
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return db_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    void close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // Every row of the statement, the columns as text (NULL as an empty text).
    QList<QStringList> rows(const char* sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) fail(error());
        QList<QStringList> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
            }
            out << row;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail(error());
        return out;
    }
    void exec(const char* sql) const {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(error());
    }

private:
    sqlite3* db_ = nullptr;
};

// A file read by SQLite without locks and without any file beside it: backups never change
// once published, and their folder may be read-only.
QString immutableUri(const QString& path) {
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
           QStringLiteral("?immutable=1");
}

void syncFd(int fd, const QString& what) {
    if (::fsync(fd) != 0) fail(QStringLiteral("Súbor sa nepodarilo zapísať na disk: ") + what + QStringLiteral(" (") + systemError(errno) + ')');
}

void syncFolder(const QString& folder) {
    Fd fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) fail(QStringLiteral("Priečinok sa nedá otvoriť: ") + folder);
    syncFd(fd.get(), folder);
}

// Copies every page of the source into the empty file at dest. No journal and no syncing while
// it runs: the file is a temporary one, synced once when it is complete. A source that cannot be
// read fails with unreadable + its reason, a copy that cannot be written (a full disk) with the
// destination's.
void copyPages(sqlite3* source, const QString& dest, const QString& unreadable) {
    Handle target(dest, SQLITE_OPEN_READWRITE);
    target.exec("PRAGMA journal_mode=OFF");
    target.exec("PRAGMA synchronous=OFF");
    sqlite3_backup* b = sqlite3_backup_init(target.get(), "main", source, "main");
    if (!b) fail(target.error());
    // One step for all pages: one read transaction, so the copy is one consistent state of the
    // source. A source locked longer than its busy time-out fails the copy.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) return;
    if (sqlite3_errcode(target.get()) != SQLITE_OK)
        fail(QStringLiteral("Kópiu sa nepodarilo zapísať: ") + QFileInfo(dest).fileName() + QStringLiteral(" (") +
             target.error() + ')');
    fail(unreadable + QStringLiteral(" (") + QString::fromUtf8(sqlite3_errstr(rc)) + ')');
}

// The copy carries the source's header, which names WAL for a live database: the file is made a
// plain rollback-journal database again (header bytes 18 and 19), so that reading it later
// creates no -wal and -shm files beside it. Only done while no SQLite connection has the file.
void markRollbackJournal(int fd, const QString& path) {
    unsigned char versions[2] = {0, 0};
    if (::pread(fd, versions, 2, 18) != 2) fail(QStringLiteral("Súbor zálohy je neúplný: ") + path);
    if (versions[0] != 2 && versions[1] != 2) return;
    const unsigned char legacy[2] = {1, 1};
    if (::pwrite(fd, legacy, 2, 18) != 2) fail(QStringLiteral("Súbor zálohy sa nedá zapísať: ") + path + QStringLiteral(" (") + systemError(errno) + ')');
}

struct Contents {
    int version = 0;
    QStringList tables;
};

// A complete database: SQLite opens it, quick_check finds nothing wrong, and (when asked) it
// holds at least one schema object.
Contents check(const QString& file, bool needsSchema) {
    const QString name = QFileInfo(file).fileName();
    Contents out;
    try {
        Handle h(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        const QList<QStringList> verdict = h.rows("PRAGMA quick_check");
        if (verdict.size() != 1 || verdict[0].value(0) != QLatin1String("ok"))
            fail(QStringLiteral("kontrola súboru našla chyby"));
        for (const QStringList& row : h.rows("SELECT type, name FROM sqlite_master"))
            if (row.value(0) == QLatin1String("table")) out.tables << row.value(1);
        if (needsSchema && h.rows("SELECT count(*) FROM sqlite_master").value(0).value(0).toInt() == 0)
            fail(QStringLiteral("súbor neobsahuje žiadne tabuľky"));
        out.version = h.rows("PRAGMA user_version").value(0).value(0).toInt();
    } catch (const DbError& e) {
        fail(QStringLiteral("Súbor nie je úplná záloha databázy: ") + name + QStringLiteral(" (") + e.text() + ')');
    }
    return out;
}

void checkRequirement(const Contents& c, const RestoreRequirement& r, const QString& backupFile) {
    const QString name = QFileInfo(backupFile).fileName();
    for (const QString& table : r.tables)
        if (!c.tables.contains(table, Qt::CaseInsensitive))
            fail(QStringLiteral("Záloha ") + name + QStringLiteral(" nie je záloha databázy ") + r.role +
                 QStringLiteral(": chýba tabuľka ") + table + '.');
    for (const DatabaseSignature& other : r.refused) {
        bool all = !other.tables.isEmpty();
        for (const QString& table : other.tables) all = all && c.tables.contains(table, Qt::CaseInsensitive);
        if (all)
            fail(QStringLiteral("Záloha ") + name + QStringLiteral(" je záloha databázy ") + other.role +
                 QStringLiteral(", nie databázy ") + r.role + '.');
    }
    if ((r.minVersion != 0 || r.maxVersion != 0) && (c.version < r.minVersion || c.version > r.maxVersion))
        fail(QStringLiteral("Záloha ") + name + QStringLiteral(" má verziu štruktúry ") + QString::number(c.version) +
             QStringLiteral(", ktorú tento build pre databázu ") + r.role + QStringLiteral(" nepodporuje."));
}

// Temporary backup files whose writer died: nobody holds their flock any more. A file appears
// under its ".part" name only once its writer holds the lock (it is created under a ".new" name
// and renamed after the lock is taken), so a lockable ".part" file is always a dead one. A ".new"
// file left by a writer that died in those few instructions is removed once it is a minute old.
void removeDeadBackupFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*.bak.*.part")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
        if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) QFile::remove(path);
    }
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral(".*.bak.*.new")}, QDir::Files | QDir::Hidden))
        if (f.lastModified().toUTC() < old) QFile::remove(f.filePath());
}

// Publishes the complete temporary file under path, or under the next free number when path is
// a numbered backup name that was taken meanwhile. Never replaces an existing file.
QString publish(const QString& temp, const QString& path) {
    static const QRegularExpression numbered(QStringLiteral("^(.*_)(\\d{1,4})(\\.bak)$"));
    const QRegularExpressionMatch m = numbered.match(path);
    const int first = m.hasMatch() ? m.captured(2).toInt() : 0;
    const int last = m.hasMatch() ? kMaxNumber : 0;
    for (int n = first; n <= last; ++n) {
        const QString candidate = m.hasMatch() ? m.captured(1) + QString::number(n) + m.captured(3) : path;
        if (::renameat2(AT_FDCWD, native(temp).constData(), AT_FDCWD, native(candidate).constData(),
                        RENAME_NOREPLACE) == 0)
            return candidate;
        int error = errno;
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
            // A file system without RENAME_NOREPLACE: a hard link cannot replace anything either.
            if (::link(native(temp).constData(), native(candidate).constData()) == 0) {
                ::unlink(native(temp).constData());
                return candidate;
            }
            error = errno;
        }
        if (error != EEXIST) fail(QStringLiteral("Súbor zálohy sa nedá vytvoriť: ") + candidate + QStringLiteral(" (") + systemError(error) + ')');
    }
    if (m.hasMatch()) fail(QStringLiteral("Nebolo možné vytvoriť názov záložného súboru: ") + path);
    fail(QStringLiteral("Súbor zálohy už existuje: ") + path);
}

// A new, empty file that no one else can have chosen, flock'ed for as long as it is being
// written, and removed with its owner unless it was published.
class TempFile {
public:
    TempFile(const QString& folder, const QString& pattern) {
        for (int attempt = 0; attempt < 100 && fd_.get() < 0; ++attempt) {
            path_ = QDir(folder).filePath(pattern.arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            // Created under a name the cleaning of dead files does not look at, locked, and only
            // then given its name: no one can take it for a dead writer's file in between.
            const QString fresh = path_ + QStringLiteral(".new");
            const int fd = ::open(native(fresh).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno != EEXIST) {
                const int error = errno;
                path_.clear();
                fail(QStringLiteral("Dočasný súbor sa nedá vytvoriť v priečinku ") + folder + QStringLiteral(" (") + systemError(error) + ')');
            }
            if (fd >= 0) {
                ::flock(fd, LOCK_EX);  // a fresh file: nobody else can hold it
                bool named = ::renameat2(AT_FDCWD, native(fresh).constData(), AT_FDCWD, native(path_).constData(),
                                         RENAME_NOREPLACE) == 0;
                if (!named && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP))
                    named = ::link(native(fresh).constData(), native(path_).constData()) == 0;
                ::unlink(native(fresh).constData());  // gone after a rename, the second name after a link
                if (!named) {
                    ::close(fd);
                    continue;  // the name was taken: another attempt with another name
                }
                fd_.reset(fd);
            }
        }
        if (fd_.get() < 0) fail(QStringLiteral("Dočasný súbor sa nedá vytvoriť v priečinku ") + folder);
    }
    ~TempFile() {
        if (!kept_ && !path_.isEmpty()) ::unlink(native(path_).constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const QString& path() const { return path_; }
    int fd() const { return fd_.get(); }
    void keep() { kept_ = true; }

private:
    QString path_;
    Fd fd_;
    bool kept_ = false;
};

}  // namespace

QString backup(const QString& databaseFile, const QString& path) {
    const QString name = QFileInfo(databaseFile).completeBaseName();
    if (!QFileInfo(databaseFile).isFile()) fail(QStringLiteral("Databáza neexistuje: ") + name);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) fail(QStringLiteral("Priečinok záloh neexistuje: ") + folder);
    if (QFileInfo::exists(path) && !QRegularExpression(QStringLiteral("_\\d{1,4}\\.bak$")).match(path).hasMatch())
        fail(QStringLiteral("Súbor zálohy už existuje: ") + path);

    // A restore of the source cannot swap it while it is being copied.
    SidecarLock lock;
    if (lock.tryAcquire(databaseFile, SidecarLock::Mode::Shared, kLockWaitMs) == SidecarLock::Result::Busy)
        fail(QStringLiteral("Databáza sa práve obnovuje zo zálohy: ") + name);
    removeDeadBackupFiles(folder);

    TempFile temp(folder, QLatin1Char('.') + QFileInfo(path).fileName() + QStringLiteral(".%1.part"));
    {
        Handle source(databaseFile, SQLITE_OPEN_READWRITE);
        copyPages(source.get(), temp.path(), QStringLiteral("Databázu sa nepodarilo prečítať: ") + name);
    }
    markRollbackJournal(temp.fd(), temp.path());
    check(temp.path(), false);
    syncFd(temp.fd(), temp.path());
    const QString published = publish(temp.path(), path);
    temp.keep();
    syncFolder(folder);
    return published;
}

namespace {
// A copy of a database file made while it was open: its newest commits are still in the WAL or
// a hot rollback journal beside it, which the immutable read of the backup would never see.
void refuseLiveCopy(const QString& backupFile) {
    const QFileInfo wal(backupFile + QStringLiteral("-wal"));
    const QFileInfo journal(backupFile + QStringLiteral("-journal"));
    QString beside;
    if (wal.isFile() && wal.size() > 0) beside = wal.fileName();
    if (beside.isEmpty() && journal.isFile() && journal.size() > 0) {
        // A journal is hot while its header is still valid: a zeroed header is a finished one.
        QFile f(journal.filePath());
        if (f.open(QIODevice::ReadOnly) && f.read(8) != QByteArray(8, '\0')) beside = journal.fileName();
    }
    if (!beside.isEmpty())
        fail(QStringLiteral("Súbor ") + QFileInfo(backupFile).fileName() + QStringLiteral(" je kópia otvorenej databázy: vedľa neho je ") +
             beside + QStringLiteral(" s jej poslednými zmenami. Zálohu vytvorte zálohovaním v module."));
}
}  // namespace

void verify(const QString& backupFile) {
    if (!QFileInfo(backupFile).isFile()) fail(QStringLiteral("Súbor zálohy neexistuje: ") + backupFile);
    refuseLiveCopy(backupFile);
    check(backupFile, true);
}

namespace {
[[noreturn]] void failInUse(const QString& name) {
    fail(QStringLiteral("Databázu ") + name + QStringLiteral(" má otvorenú iné spojenie; obnova potrebuje výhradný prístup."));
}

int checkpointFlag(void* busy, int, char** values, char**) {
    *static_cast<bool*>(busy) = values[0] && std::strcmp(values[0], "0") != 0;
    return 0;
}

// The old database must be whole in its main file before it is replaced: a WAL of the old
// database left beside the new file would be replayed onto it. The module's own connections are
// kept out by the sidecar lock; a WAL that cannot be emptied, or that stays behind when this
// last connection closes, belongs to a connection outside the module.
void settleOldDatabase(const QString& databaseFile, const QString& name) {
    const QString wal = databaseFile + QStringLiteral("-wal");
    if (QFileInfo::exists(databaseFile)) {
        sqlite3* db = nullptr;
        bool busy = false;
        int rc = sqlite3_open_v2(native(databaseFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", checkpointFlag, &busy, nullptr);
        sqlite3_close_v2(db);
        if (busy || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) failInUse(name);
        if (rc == SQLITE_OK && QFileInfo::exists(wal)) failInUse(name);
        // Any other error: a damaged database, replaced as it is.
    }
    QFile::remove(wal);
    QFile::remove(databaseFile + QStringLiteral("-shm"));
}
}  // namespace

void restore(const QString& databaseFile, const QString& backupFile,
             const std::optional<RestoreRequirement>& requirement) {
    const QString name = QFileInfo(databaseFile).completeBaseName();
    if (!QFileInfo(backupFile).isFile()) fail(QStringLiteral("Súbor zálohy neexistuje: ") + backupFile);
    if (QFileInfo(backupFile).canonicalFilePath() == QFileInfo(databaseFile).canonicalFilePath())
        fail(QStringLiteral("Databázu nemožno obnoviť zo seba samej: ") + name);
    refuseLiveCopy(backupFile);

    SidecarLock lock;
    const SidecarLock::Result locked = lock.tryAcquire(databaseFile, SidecarLock::Mode::Exclusive, kExclusiveWaitMs);
    if (locked == SidecarLock::Result::Unavailable)
        fail(QStringLiteral("Zámok databázy sa nedá vytvoriť: ") + SidecarLock::pathFor(databaseFile));
    if (locked == SidecarLock::Result::Busy) failInUse(name);
    settleOldDatabase(databaseFile, name);

    const QString temp = restoreTempFile(databaseFile);
    QFile::remove(temp);  // left by a restore that died
    struct Cleanup {
        QString path;
        bool done = false;
        ~Cleanup() {
            if (done) return;
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } cleanup{temp};
    {
        Fd created(::open(native(temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (created.get() < 0) fail(QStringLiteral("Dočasný súbor sa nedá vytvoriť: ") + temp + QStringLiteral(" (") + systemError(errno) + ')');
    }
    {
        const QString unreadable = QStringLiteral("Súbor nie je úplná záloha databázy: ") + QFileInfo(backupFile).fileName();
        std::unique_ptr<Handle> source;
        try {
            source = std::make_unique<Handle>(immutableUri(backupFile), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        } catch (const DbError& e) {
            fail(unreadable + QStringLiteral(" (") + e.text() + ')');
        }
        copyPages(source->get(), temp, unreadable);
    }
    Fd fd(::open(native(temp).constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) fail(QStringLiteral("Dočasný súbor sa nedá otvoriť: ") + temp);
    markRollbackJournal(fd.get(), temp);
    const Contents contents = check(temp, true);
    if (requirement) checkRequirement(contents, *requirement, backupFile);
    syncFd(fd.get(), temp);
    fd.reset();

    if (QFileInfo::exists(databaseFile + QStringLiteral("-wal"))) failInUse(name);
    if (::rename(native(temp).constData(), native(databaseFile).constData()) != 0)
        fail(QStringLiteral("Databázu sa nepodarilo nahradiť: ") + name + QStringLiteral(" (") + systemError(errno) + ')');
    cleanup.done = true;
    syncFolder(QFileInfo(databaseFile).absolutePath());
}

}  // namespace embedded_backup
