#pragma once
// One connection to a database of either engine. The connection string chooses the engine; the
// login is given at open time only and is never kept in the configured string.
#include "db/Dialect.h"
#include "db/FileWatch.h"
#include "db/RestoreRequirement.h"
#include "db/SidecarLock.h"
#include "db/StatementCache.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class DbError;
class DbQuery;
struct sqlite3;

// A statement as the layer sent it, for statement logs and replays.
struct SentStatement {
    QString sql;
    QVariantList params;
    uint64_t order = 0;  // its place among the statements every connection of the process recorded
};

class DbConnection {
public:
    explicit DbConnection(QString role = QString());
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    void setConnectionString(const QString& s) { connectionString_ = s; }
    const QString& connectionString() const { return connectionString_; }
    // Seconds to connect and per statement; 0 leaves a statement unbounded.
    void setTimeouts(int connectSeconds, int commandSeconds);
    int commandTimeout() const { return commandTimeout_; }
    // SQL Server: bounds one prepared statement of this connection by the command time-out.
    void applyCommandTimeout(QSqlQuery& query) const;

    // Opens with the given login; throws DbError when it fails. A database of the embedded engine
    // that has no file fails like a refused connection (no empty file is created); one that is
    // being restored fails the same way. An embedded connection holds its database's sidecar lock
    // shared until it closes, and on opening clears the temporary files of restores that died.
    void open(const QString& user, const QString& password);
    // The page cache an embedded connection has while a transaction is open (a benchmark's floor
    // sets the same for its one transaction).
    static const char* const kOperationCache;
    // Embedded engine: while held (calls nest), the database file is read without the memory map
    // and a transaction's page cache is kept at kBoundedCache, so that an operation that reads
    // and writes as many pages as its input has rows (an import) holds no more memory for a
    // large input than for a small one: pages of a map count in the process's resident set.
    void holdMemoryBound(bool hold);
    static const char* const kBoundedCache;
    void close();
    // Open, or lost (see statementFailed) and opened anew by its next statement.
    bool connected() const;
    // SQL Server: a connection whose link was lost is opened again with the same string and
    // login, unless an operation scope is open on it (its work is gone: it fails whole). False
    // when the connection is not open afterwards.
    bool ensureOpen();
    bool lost() const { return lost_; }
    // SQL Server: the code page of the database's collation as read right after connecting
    // (0 when the server did not say). 1250 holds the Slovak letters.
    int codePage() const { return codePage_; }

    // SQL Server: a statement of this connection failed with the error. A lost link (DbError::
    // linkLost) closes the connection: FreeTDS keeps reporting it open, and the running
    // operation's transaction is gone with the server's session. A deadlock victim's transaction
    // was rolled back by the server itself. Either dooms the operation scope that is open.
    void statementFailed(const DbError& error);
    // The reason the running (or last) operation scope failed for, as the user reads it: a lost
    // link, a deadlock, a key another writer took meanwhile; empty when no such error came.
    const QString& scopeFailure() const { return scopeFailure_; }
    // Opens on the other connection's string with the login the other was opened with: a second
    // connection to the same database, e.g. for a result that stays open beside other statements.
    void openLike(const DbConnection& other);
    // Connected to the same string with the same login as the other connection.
    bool sameTargetAs(const DbConnection& other) const;

    Engine engine() const { return engine_; }
    const Dialect& dialect() const { return dialect_; }
    QSqlDatabase database() const;
    // Embedded engine: the folder that plays the server and the database's name ("MASTER" is the
    // server itself, an in-memory database).
    const QString& folder() const { return folder_; }
    const QString& databaseName() const { return databaseName_; }
    // Embedded engine: SQLite's own handle of the open connection. Query objects run their
    // statements on it directly; QtSql's per-statement bookkeeping would cost more than SQLite
    // itself for the small statements the module sends by the thousand.
    sqlite3* sqliteHandle() const { return sqlite_; }
    // Embedded engine: the statements its query objects prepared and let go, for a text that
    // comes again; emptied before the connection closes.
    StatementCache& statements() { return statements_; }

    // Embedded engine: the database file of the connection; empty for MASTER.
    const QString& databaseFile() const { return file_; }
    // Embedded engine: the identity the file had when it was opened.
    const FileIdentity& openedIdentity() const { return identity_; }

    // Embedded engine: what the next RESTORE DATABASE on this connection must find in the backup
    // besides a complete, non-empty database. Taken (and cleared) by that statement.
    void setRestoreRequirement(const RestoreRequirement& r) { restoreRequirement_ = r; }
    std::optional<RestoreRequirement> takeRestoreRequirement();

    // Every statement the layer sends through this connection is counted; with recording on, it
    // is also kept with its bound values.
    qint64 statementCount() const { return statementCount_; }
    void resetStatementCount() { statementCount_ = 0; }
    void setRecording(bool on) { recording_ = on; }
    const QList<SentStatement>& recorded() const { return recorded_; }
    void clearRecorded() { recorded_.clear(); }
    // Called before every statement the layer sends: counts and records it. Throws DbError on the
    // embedded engine when the database file is no longer the one that was opened (deleted or
    // replaced underneath: writes nobody would ever read), and when the statement belongs to an
    // operation scope whose transaction is no longer open (it would commit on its own).
    void noteStatement(const QString& sql, const QVariantList& params);
    // Measurements only: the check of the file's identity before statements outside transactions
    // as the module does it (Watched: compared when the file's watch heard of a change, or
    // before every statement where no watch can be set), always by stat (Stat), or none (Off).
    // Takes effect at once, for every connection.
    enum class IdentityCheck { Watched, Stat, Off };
    static void setIdentityCheck(IdentityCheck check);

    // Transactions of operation scopes (see OperationScope): the outermost enter begins one, the
    // matching leave commits (ok and not doomed) or rolls back; an inner leave that is not ok
    // dooms it. enterTransaction throws DbError when the transaction cannot begin; leave returns
    // false when the work was rolled back. Closing the connection rolls back what is open.
    int transactionDepth() const { return txDepth_; }
    void enterTransaction();
    bool leaveTransaction(bool ok);
    bool inTransaction() const { return txDepth_ > 0; }
    // The open outermost transaction would commit now: not doomed, still open in the engine and,
    // embedded, on the file that was opened; SQL Server: XACT_STATE() is 1. For work that must
    // not become durable elsewhere before this connection's commit.
    bool canCommit();

    // Query objects bound to this connection drop their statements before it closes.
    void attach(DbQuery* q);
    void detach(DbQuery* q);

private:
    void openEmbedded();
    void checkFileIdentity();
    void openOdbc(const QString& user, const QString& password);
    void dropQtConnection();
    void beginTransaction();
    void takeApplicationLock();
    void readCodePage();
    bool commitTransaction();
    void rollbackTransaction();
    bool leaveServerTransaction(bool commit);
    void markLost();

    QString role_;
    QString qtName_;
    QString connectionString_;
    Engine engine_ = Engine::SqlServer;
    Dialect dialect_;
    QString folder_, databaseName_;
    sqlite3* sqlite_ = nullptr;
    QString file_;            // embedded: the database file, empty for MASTER
    QByteArray fileNative_;   // the same, encoded once for the check before every statement
    FileIdentity identity_;   // embedded: the file as it was opened
    FileWatch watch_;         // embedded: tells when identity_ must be compared again
    SidecarLock lock_;        // embedded: shared for the connection's lifetime
    StatementCache statements_;
    std::optional<RestoreRequirement> restoreRequirement_;
    QString user_, password_;  // the login of the open connection, kept only while it is open
    int connectTimeout_ = 15;
    int commandTimeout_ = 30;
    qint64 statementCount_ = 0;
    bool recording_ = false;
    QList<SentStatement> recorded_;
    QList<DbQuery*> queries_;
    int txDepth_ = 0;
    bool txDoomed_ = false;
    bool txOpen_ = false;  // a transaction was begun on the live connection
    int memoryBound_ = 0;  // holdMemoryBound() depth
    bool qtTxBegun_ = false;     // SQL Server: the driver is in manual-commit mode for a scope
    bool serverEndedTx_ = false; // SQL Server: the server rolled the scope's transaction back
    bool lost_ = false;          // SQL Server: the link was lost; reopened by the next statement
    int codePage_ = 0;
    QString scopeFailure_;
};
