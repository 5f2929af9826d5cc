#include "db/DbConnection.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "db/OdbcCalls.h"
#include "db/SlovakCollation.h"

#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <atomic>
#include <sqlite3.h>

namespace {
std::atomic<int> g_connectionNumber{0};
std::atomic<int> g_identityCheck{int(DbConnection::IdentityCheck::Watched)};

// Pages of the database file are read through a memory map of up to this size instead of being
// copied into the connection's page cache: a large level read once costs no heap for its pages.
// (Pages still in the WAL are read as before.) A file replaced by a restore is a new file: the map
// of the old one stays valid until the connection closes.
constexpr qint64 kMmapBytes = 256LL * 1024 * 1024;

// A connection waits this long for a restore of its database to end before it fails.
constexpr int kRestoreWaitMs = 2000;

// The temporary files of restores that died (killed, power lost) are removed by the next
// connection to the folder. A restore in progress holds its database's lock exclusively, so
// the shared lock is free only when nobody is writing that file any more. The names are
// compared by their ending: a name filter would compile a regular expression at every open.
void removeDeadRestoreFiles(const QString& folder) {
    static const QString kEnding = QStringLiteral(".sqlite.obnova");
    QDirIterator entries(folder, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        const QString temp = entries.next();
        if (!temp.endsWith(kEnding, Qt::CaseInsensitive)) continue;  // as the name filter matched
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
        odbc::setStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(commandTimeout_)), 0);
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(qtName_, false); }

bool DbConnection::connected() const {
    // Asked before every statement: on the embedded engine the handle says it without QtSql's
    // lock on its connection registry (the handle is held exactly while the connection is open).
    if (engine_ == Engine::Embedded && sqlite_) return true;
    if (lost_) return true;
    return QSqlDatabase::contains(qtName_) && database().isOpen();
}

bool DbConnection::ensureOpen() {
    if (!lost_) return connected();
    if (txDepth_ > 0) return false;  // the scope's work went with the session: it fails whole
    const QString user = user_, password = password_;
    try {
        open(user, password);
    } catch (const DbError&) {
        // Still lost: the login stays for the next attempt.
        user_ = user;
        password_ = password;
        lost_ = true;
        return false;
    }
    return true;
}

void DbConnection::markLost() {
    // QtSql keeps reporting a FreeTDS connection open after its link is gone; closed here, it is
    // opened anew by the next statement outside an operation scope.
    txOpen_ = false;
    qtTxBegun_ = false;
    if (txDepth_ > 0) txDoomed_ = true;
    dropQtConnection();
    lost_ = true;
}

void DbConnection::statementFailed(const DbError& error) {
    if (engine_ != Engine::SqlServer) return;
    if (error.linkLost()) {
        if (txDepth_ > 0 && scopeFailure_.isEmpty())
            scopeFailure_ = QStringLiteral("Spojenie so serverom sa prerušilo: ") + error.text();
        markLost();
        return;
    }
    if (txDepth_ == 0) return;
    if (error.deadlockVictim()) {
        // SQL Server has rolled the whole transaction back (its ENVCHANGE came with the error):
        // what follows in the scope would commit on its own, so nothing more runs in it.
        serverEndedTx_ = true;
        txOpen_ = false;
        txDoomed_ = true;
        if (scopeFailure_.isEmpty())
            scopeFailure_ = QStringLiteral("Server zvolil operáciu ako obeť uviaznutia (deadlock) a vrátil ju späť; "
                                           "skúste znova.");
    } else if (error.duplicateKey() && scopeFailure_.isEmpty()) {
        scopeFailure_ = QStringLiteral("Nový identifikátor bol medzitým obsadený: iný používateľ práve zapisoval; "
                                       "skúste znova.");
    } else if (scopeFailure_.isEmpty() && error.number() != 0) {
        // Any other refusal of the server's (a full transaction log, a database set to single
        // user): its own words.
        scopeFailure_ = error.text();
    }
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
    // One count for every connection: statements recorded on two connections can be sent again
    // in the order they were sent.
    static std::atomic<uint64_t> sent{0};
    if (recording_) recorded_.append({sql, params, ++sent});
}

void DbConnection::attach(DbQuery* q) {
    if (!queries_.contains(q)) queries_.append(q);
}

void DbConnection::detach(DbQuery* q) { queries_.removeAll(q); }

void DbConnection::setIdentityCheck(IdentityCheck check) { g_identityCheck.store(int(check)); }

void DbConnection::checkFileIdentity() {
    const auto check = IdentityCheck(g_identityCheck.load(std::memory_order_relaxed));
    if (check == IdentityCheck::Off) return;
    // While the watch has heard nothing the file is the one opened: no stat needed.
    if (check == IdentityCheck::Watched && !watch_.possiblyChanged()) return;
    if (!(FileIdentity::of(fileNative_.constData()) == identity_))
        throw DbError(QStringLiteral("Súbor databázy bol odstránený alebo nahradený: ") + databaseName_);
    watch_.settle();  // an event that changed nothing that counts (an attribute, a file beside it)
}

std::optional<RestoreRequirement> DbConnection::takeRestoreRequirement() {
    std::optional<RestoreRequirement> r;
    r.swap(restoreRequirement_);
    return r;
}

void DbConnection::dropQtConnection() {
    for (DbQuery* q : queries_) q->releaseStatement();
    statements_.clear();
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
    watch_.stop();
    file_.clear();
    fileNative_.clear();
    identity_ = FileIdentity();
}

void DbConnection::close() {
    // SQLite and the server both roll back what a closed connection left open.
    txOpen_ = false;
    qtTxBegun_ = false;
    lost_ = false;
    codePage_ = 0;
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
        throw DbError(QStringLiteral("Súbor databázy neexistuje: ") + file);
    if (!master) {
        // Without a sidecar (a folder this user cannot write) the connection goes on unlocked; a
        // restore replacing its file meanwhile is still caught by the identity check.
        if (lock_.tryAcquire(file, SidecarLock::Mode::Shared, kRestoreWaitMs) == SidecarLock::Result::Busy)
            throw DbError(QStringLiteral("Databáza sa práve obnovuje zo zálohy: ") + databaseName_);
        // Taken under the lock: no restore can replace the file between this and the open.
        identity_ = FileIdentity::of(file);
        if (!identity_.valid) {
            lock_.release();
            throw DbError(QStringLiteral("Súbor databázy neexistuje: ") + file);
        }
        // The watch follows the path: compared once more after it is set, so that a file
        // replaced in between is not taken for the one opened. Without a watch every statement
        // compares the identity itself.
        if (watch_.start(file) && !(FileIdentity::of(file) == identity_)) {
            watch_.stop();
            lock_.release();
            throw DbError(QStringLiteral("Súbor databázy bol odstránený alebo nahradený: ") + databaseName_);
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
                               q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
                               q.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(memoryBound_ ? 0 : kMmapBytes)));
    if (!ok) {
        const QString text = DbError::embeddedText(q.lastError().text(), databaseName_);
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
    // Lists the module sorts by text come in the server's Slovak order (Dialect::orderText).
    slovakcollation::registerOn(sqlite_);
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
    // The driver manager first, loaded as a linked one would be (db/OdbcCalls); without it Qt's
    // ODBC driver cannot load either, and the open below says so.
    odbc::available();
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
    readCodePage();
}

void DbConnection::readCodePage() {
    // The database's collation decides what its varchar data can hold; texts the module binds
    // travel as Unicode whatever it is, the database form warns about one without Slovak letters.
    codePage_ = 0;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    applyCommandTimeout(q);
    if (!q.exec(QStringLiteral("SELECT CONVERT(int, COLLATIONPROPERTY(CONVERT(nvarchar(128), "
                               "DATABASEPROPERTYEX(DB_NAME(), 'Collation')), 'CodePage')) AS CP")))
        return;
    // Read to its end: a result closed earlier would be cancelled on the server (an ATTENTION).
    while (q.next()) codePage_ = q.value(0).toInt();
    while (q.nextResult()) {}
}

// An operation's transaction keeps the pages it changes in the page cache until it commits. With
// SQLite's default of 2 MB a large one (a copy of a branch of 100,000 nodes changes some 17 MB)
// spills them to the WAL midway and reads them back, so each statement costs more the larger the
// operation; while a transaction is open the cache may hold 64 MB, and afterwards it is lowered
// to the default again, which frees what it held.
const char* const DbConnection::kOperationCache = "PRAGMA cache_size=-65536";
static const char* const kIdleCache = "PRAGMA cache_size=-2000";
// An import's pages go through the cache while it holds the bound (no map): 2 MB keep the pages
// its statements come back to (the ends of the tables and indexes it appends to) and spill the
// rest to the WAL, where the commit would write them anyway. SQLite's sorter keeps as much in
// memory as the cache may hold before it sorts through temporary files, so the sort of a large
// source stays bounded too (measured on the profile descriptions: with 8 MB the peak grew by
// 5.7 MB from 20,000 to 80,000 source rows, with 2 MB by 1 MB).
const char* const DbConnection::kBoundedCache = "PRAGMA cache_size=-2048";

void DbConnection::holdMemoryBound(bool hold) {
    const int was = memoryBound_;
    memoryBound_ = std::max(0, memoryBound_ + (hold ? 1 : -1));
    if ((was == 0) == (memoryBound_ == 0) || engine_ != Engine::Embedded || !sqlite_) return;
    const bool bound = memoryBound_ > 0;
    const QByteArray mmap = "PRAGMA mmap_size=" + QByteArray::number(bound ? 0 : kMmapBytes);
    sqlite3_exec(sqlite_, mmap.constData(), nullptr, nullptr, nullptr);
    if (txOpen_) sqlite3_exec(sqlite_, bound ? kBoundedCache : kOperationCache, nullptr, nullptr, nullptr);
}

void DbConnection::enterTransaction() {
    if (txDepth_ == 0) {
        scopeFailure_.clear();
        serverEndedTx_ = false;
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
    if (engine_ == Engine::SqlServer) {
        committed = leaveServerTransaction(commit);
    } else if (txOpen_) {
        const bool sameFile = file_.isEmpty() || FileIdentity::of(fileNative_.constData()) == identity_;
        if (commit && sameFile) committed = commitTransaction();
        if (!committed) rollbackTransaction();
        if (engine_ == Engine::Embedded && connected()) sqlite3_exec(sqlite_, kIdleCache, nullptr, nullptr, nullptr);
    }
    txOpen_ = false;
    txDoomed_ = false;
    return committed;
}

bool DbConnection::canCommit() {
    if (txDepth_ == 0 || !txOpen_ || txDoomed_) return false;
    if (engine_ == Engine::Embedded)
        return sqlite_ && sqlite3_get_autocommit(sqlite_) == 0 &&
               (file_.isEmpty() || FileIdentity::of(fileNative_.constData()) == identity_);
    if (lost_ || serverEndedTx_ || !qtTxBegun_) return false;
    try {
        DbQuery q(this);
        q.setSql(QStringLiteral("SELECT XACT_STATE() AS S"));
        q.open();
        return !q.eof() && q.field(0).toInt() == 1;
    } catch (const DbError&) {
        return false;
    }
}

void DbConnection::beginTransaction() {
    if (!ensureOpen()) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    if (engine_ == Engine::Embedded) {
        // IMMEDIATE takes the write lock now (waiting out the busy time-out), so a second
        // writer is refused before any work is done rather than at the commit.
        char* error = nullptr;
        if (sqlite3_exec(sqlite_, "BEGIN IMMEDIATE", nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(sqlite_));
            sqlite3_free(error);
            throw DbError(text);
        }
        sqlite3_exec(sqlite_, memoryBound_ ? kBoundedCache : kOperationCache, nullptr, nullptr, nullptr);
        return;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) throw DbError(db.lastError().text());
    qtTxBegun_ = true;
    txOpen_ = true;
    try {
        takeApplicationLock();
    } catch (const DbError&) {
        leaveServerTransaction(false);
        throw;
    }
}

void DbConnection::takeApplicationLock() {
    // The module's writers take new identifiers as the highest existing one plus one. On SQL
    // Server under READ COMMITTED two of them would read the same maximum; an exclusive
    // application lock of the database, held to the end of the operation's transaction,
    // serialises them as BEGIN IMMEDIATE does on the embedded engine. It gives up before the
    // statement's own time-out, so the reason is the lock, not a cancelled statement.
    const int lockMs = commandTimeout_ <= 0 ? 30000 : commandTimeout_ == 1 ? 500 : (commandTimeout_ - 1) * 1000;
    DbQuery q(this);
    q.setSql(QStringLiteral("SET NOCOUNT ON; DECLARE @r int, @res nvarchar(255) = N'DM_ID:' + DB_NAME(); "
                            "EXEC @r = sp_getapplock @Resource = @res, @LockMode = 'Exclusive', "
                            "@LockOwner = 'Transaction', @LockTimeout = %1; SELECT @r AS R")
                 .arg(lockMs));
    q.open();
    bool ok = false;
    const int r = q.eof() ? -999 : q.field(0).toInt(&ok);
    // 0 granted, 1 granted after waiting; -1 timed out, -2 cancelled, -3 deadlock, -999 refused.
    if (!ok || r < 0)
        throw DbError(r == -1 || r == -3
                          ? QStringLiteral("Do databázy práve zapisuje iný používateľ; skúste znova o chvíľu.")
                          : QStringLiteral("Zámok zápisu databázy sa nepodarilo získať (sp_getapplock %1).").arg(r));
}

bool DbConnection::leaveServerTransaction(bool commit) {
    if (!qtTxBegun_) return false;
    qtTxBegun_ = false;
    txOpen_ = false;
    if (lost_ || !QSqlDatabase::contains(qtName_)) return false;
    bool rolledBack = false;
    {
        QSqlDatabase db = database();
        if (commit && db.commit()) return true;
        // After a rollback of the server's own (a deadlock victim) a rollback would be answered
        // with 3903 and leave the driver in manual-commit mode; a rollback the server refuses
        // leaves the same doubt.
        rolledBack = !serverEndedTx_ && db.rollback();
    }
    // The connection is closed then (the server rolls back what it held) and the next statement
    // opens it anew.
    if (!rolledBack) markLost();
    return false;
}

// The embedded engine's end of an operation's transaction (SQL Server: leaveServerTransaction).
bool DbConnection::commitTransaction() {
    if (!sqlite_) return false;
    // A statement that failed with an I/O or full-disk error may have ended the transaction
    // already: there is nothing left to commit then.
    if (sqlite3_get_autocommit(sqlite_)) return false;
    return sqlite3_exec(sqlite_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void DbConnection::rollbackTransaction() {
    if (sqlite_ && !sqlite3_get_autocommit(sqlite_)) sqlite3_exec(sqlite_, "ROLLBACK", nullptr, nullptr, nullptr);
}
