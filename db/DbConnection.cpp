#include "db/DbConnection.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/DbQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <atomic>
#include <sqlite3.h>
#include <sql.h>
#include <sqlext.h>

namespace {
std::atomic<int> g_connectionNumber{0};

// A connection waits this long for a restore of its database to end before it fails.
constexpr int kRestoreWaitMs = 2000;

// The temporary files of restores that died (killed, power lost) are removed by the next
// connection to the folder. A restore in progress holds its database's lock exclusively, so
// the shared lock is free only when nobody is writing that file any more.
void removeDeadRestoreFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.sqlite.obnova")}, QDir::Files | QDir::Hidden)) {
        const QString temp = dir.filePath(name);
        SidecarLock probe;
        if (probe.acquire(temp.chopped(int(qstrlen(".obnova"))), SidecarLock::Mode::Shared, 0)) QFile::remove(temp);
    }
}
}  // namespace

DbConnection::DbConnection(QString role)
    : role_(std::move(role)),
      qtName_(QStringLiteral("dm_%1_%2").arg(role_).arg(g_connectionNumber.fetch_add(1))) {}

DbConnection::~DbConnection() {
    for (DbQuery* q : queries_) q->connectionGone();
    queries_.clear();
    close();
}

void DbConnection::setTimeouts(int connectSeconds, int commandSeconds) {
    connectTimeout_ = connectSeconds;
    commandTimeout_ = commandSeconds;
}

void DbConnection::applyCommandTimeout(QSqlQuery& query) const {
    if (engine_ != Engine::SqlServer || commandTimeout_ <= 0) return;
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    // Qt 6 names the statement handle's type "void*" (SQLHANDLE is a typedef of it); older
    // versions named it "SQLHANDLE".
    if (!h.isValid() || (qstrcmp(h.typeName(), "void*") != 0 && qstrcmp(h.typeName(), "SQLHANDLE") != 0))
        return;
    SQLHANDLE stmt = *static_cast<SQLHANDLE const*>(h.data());
    if (stmt)
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(commandTimeout_)), 0);
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(qtName_, false); }

bool DbConnection::connected() const {
    // Asked before every statement: on the embedded engine the handle says it without QtSql's
    // lock on its connection registry (the handle is held exactly while the connection is open).
    if (engine_ == Engine::Embedded && sqlite_) return true;
    return QSqlDatabase::contains(qtName_) && database().isOpen();
}

void DbConnection::noteStatement(const QString& sql, const QVariantList& params) {
    // Inside an operation's transaction the file is checked when it begins and again before it
    // commits: a file deleted or replaced meanwhile makes the commit fail and the work go back.
    if (!file_.isEmpty() && txDepth_ == 0) checkFileIdentity();
    // A statement of an operation scope must run inside its transaction. When the engine has
    // ended it (SQLite rolls back by itself on a full disk or an I/O error) or the connection was
    // opened anew, the statement would commit on its own: it is refused and the scope doomed.
    if (txDepth_ > 0 &&
        (!txOpen_ || (engine_ == Engine::Embedded && sqlite_ && sqlite3_get_autocommit(sqlite_)))) {
        txDoomed_ = true;
        throw DbError(QStringLiteral("Transakcia operácie sa predčasne skončila."));
    }
    ++statementCount_;
    if (recording_) recorded_.append({sql, params});
}

void DbConnection::attach(DbQuery* q) {
    if (!queries_.contains(q)) queries_.append(q);
}

void DbConnection::detach(DbQuery* q) { queries_.removeAll(q); }

void DbConnection::checkFileIdentity() const {
    if (!(FileIdentity::of(fileNative_.constData()) == identity_))
        throw DbError(QStringLiteral("Súbor databázy bol odstránený alebo nahradený: ") + databaseName_);
}

std::optional<RestoreRequirement> DbConnection::takeRestoreRequirement() {
    std::optional<RestoreRequirement> r;
    r.swap(restoreRequirement_);
    return r;
}

void DbConnection::dropQtConnection() {
    for (DbQuery* q : queries_) q->releaseStatement();
    sqlite_ = nullptr;
    if (QSqlDatabase::contains(qtName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(qtName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(qtName_);
    }
    // SQLite has let go of the file: only now may a restore take it.
    lock_.release();
    file_.clear();
    fileNative_.clear();
    identity_ = FileIdentity();
}

void DbConnection::close() {
    // SQLite and the server both roll back what a closed connection left open.
    txOpen_ = false;
    if (txDepth_ > 0) txDoomed_ = true;
    dropQtConnection();
    user_.clear();
    password_.clear();
}

void DbConnection::openLike(const DbConnection& other) {
    if (&other == this) return;
    if (!other.connected()) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    setConnectionString(other.connectionString_);
    setTimeouts(other.connectTimeout_, other.commandTimeout_);
    open(other.user_, other.password_);
}

bool DbConnection::sameTargetAs(const DbConnection& other) const {
    return connected() && other.connected() && connectionString_ == other.connectionString_ &&
           user_ == other.user_ && password_ == other.password_;
}

void DbConnection::open(const QString& user, const QString& password) {
    close();
    folder_.clear();
    databaseName_.clear();
    if (connstr::isEmbedded(connectionString_)) {
        engine_ = Engine::Embedded;
        dialect_ = Dialect(engine_);
        openEmbedded();
    } else {
        engine_ = Engine::SqlServer;
        dialect_ = Dialect(engine_);
        openOdbc(user, password);
    }
    user_ = user;
    password_ = password;
}

void DbConnection::openEmbedded() {
    folder_ = connstr::value(connectionString_, QStringLiteral("Folder"));
    databaseName_ = connstr::value(connectionString_, QStringLiteral("Database"));
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir())
        throw DbError(QStringLiteral("Priečinok databáz neexistuje: ") + folder_);
    if (!connstr::isSafeDatabaseName(databaseName_, true))
        throw DbError(QStringLiteral("Neplatný názov databázy: ") + databaseName_);

    const bool master = databaseName_.compare(QStringLiteral("MASTER"), Qt::CaseInsensitive) == 0;
    const QString file = QDir(folder_).filePath(databaseName_ + QStringLiteral(".sqlite"));
    removeDeadRestoreFiles(folder_);
    if (!master && !QFileInfo(file).isFile())
        throw DbError(QStringLiteral("Databáza neexistuje: ") + databaseName_);
    if (!master) {
        // Without a sidecar (a folder this user cannot write) the connection goes on unlocked; a
        // restore replacing its file meanwhile is still caught by the identity check.
        if (lock_.tryAcquire(file, SidecarLock::Mode::Shared, kRestoreWaitMs) == SidecarLock::Result::Busy)
            throw DbError(QStringLiteral("Databáza sa práve obnovuje zo zálohy: ") + databaseName_);
        // Taken under the lock: no restore can replace the file between this and the open.
        identity_ = FileIdentity::of(file);
        if (!identity_.valid) {
            lock_.release();
            throw DbError(QStringLiteral("Databáza neexistuje: ") + databaseName_);
        }
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
    db.setDatabaseName(master ? QStringLiteral(":memory:") : file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(commandTimeout_ * 1000));
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        dropQtConnection();
        throw DbError(text);
    }
    // A file that is no database fails here; WAL is kept in the file, synchronous per open.
    QSqlQuery q(db);
    const bool ok = master || (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                               q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")));
    if (!ok) {
        const QString text = q.lastError().text();
        q = QSqlQuery();
        db = QSqlDatabase();
        dropQtConnection();
        throw DbError(text);
    }
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite_ = *static_cast<sqlite3* const*>(handle.data());
    if (!sqlite_) {
        q = QSqlQuery();
        db = QSqlDatabase();
        dropQtConnection();
        throw DbError(QStringLiteral("SQLite nie je dostupné."));
    }
    if (!master) {
        file_ = file;
        fileNative_ = QFile::encodeName(file);
    }
}

void DbConnection::openOdbc(const QString& user, const QString& password) {
    QString s = connectionString_;
    if (!s.isEmpty() && !s.endsWith(';')) s += ';';
    if (!user.isEmpty() || !password.isEmpty()) {
        const QString u = connstr::odbcBraced(user), p = connstr::odbcBraced(password);
        if (u.isEmpty() || p.isEmpty())
            throw DbError(QStringLiteral("Prihlasovacie údaje obsahujú nepovolené znaky."));
        s += QStringLiteral("UID=") + u + QStringLiteral(";PWD=") + p + ';';
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), qtName_);
    db.setDatabaseName(s);
    // Without a login time-out a listener that never answers blocks the open indefinitely.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                             .arg(connectTimeout_ > 0 ? connectTimeout_ : 15));
    const bool ok = db.open();
    const QString text = ok ? QString() : db.lastError().text();
    // The login lives only in the driver's live connection, not in the stored name.
    db.setDatabaseName(connectionString_);
    if (!ok) {
        db = QSqlDatabase();
        dropQtConnection();
        throw DbError(text);
    }
}

// An operation's transaction keeps the pages it changes in the page cache until it commits. With
// SQLite's default of 2 MB a large one (a copy of a branch of 100,000 nodes changes some 17 MB)
// spills them to the WAL midway and reads them back, so each statement costs more the larger the
// operation; while a transaction is open the cache may hold 64 MB, and afterwards it is lowered
// to the default again, which frees what it held.
const char* const DbConnection::kOperationCache = "PRAGMA cache_size=-65536";
static const char* const kIdleCache = "PRAGMA cache_size=-2000";

void DbConnection::enterTransaction() {
    if (txDepth_ == 0) {
        if (!file_.isEmpty()) checkFileIdentity();
        beginTransaction();
        txDoomed_ = false;
        txOpen_ = true;
    }
    ++txDepth_;
}

bool DbConnection::leaveTransaction(bool ok) {
    if (txDepth_ == 0) return false;
    if (!ok) txDoomed_ = true;
    if (--txDepth_ > 0) return !txDoomed_;
    const bool commit = !txDoomed_ && txOpen_;
    bool committed = false;
    if (txOpen_) {
        const bool sameFile = file_.isEmpty() || FileIdentity::of(fileNative_.constData()) == identity_;
        if (commit && sameFile) committed = commitTransaction();
        if (!committed) rollbackTransaction();
        if (engine_ == Engine::Embedded && connected()) sqlite3_exec(sqlite_, kIdleCache, nullptr, nullptr, nullptr);
    }
    txOpen_ = false;
    txDoomed_ = false;
    return committed;
}

void DbConnection::beginTransaction() {
    if (!connected()) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    if (engine_ == Engine::Embedded) {
        // IMMEDIATE takes the write lock now (waiting out the busy time-out), so a second
        // writer is refused before any work is done rather than at the commit.
        char* error = nullptr;
        if (sqlite3_exec(sqlite_, "BEGIN IMMEDIATE", nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(sqlite_));
            sqlite3_free(error);
            throw DbError(text);
        }
        sqlite3_exec(sqlite_, kOperationCache, nullptr, nullptr, nullptr);
        return;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) throw DbError(db.lastError().text());
}

bool DbConnection::commitTransaction() {
    if (!connected()) return false;
    if (engine_ == Engine::Embedded) {
        // A statement that failed with an I/O or full-disk error may have ended the
        // transaction already: there is nothing left to commit then.
        if (sqlite3_get_autocommit(sqlite_)) return false;
        return sqlite3_exec(sqlite_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QSqlDatabase db = database();
    return db.commit();
}

void DbConnection::rollbackTransaction() {
    if (!connected()) return;
    if (engine_ == Engine::Embedded) {
        if (!sqlite3_get_autocommit(sqlite_)) sqlite3_exec(sqlite_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    QSqlDatabase db = database();
    db.rollback();
}
