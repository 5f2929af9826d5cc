// A query object's result read as pairs of integers straight from the engine, without a value
// object per field: a tree level of 65,535 children would otherwise build 131,070 of them only
// to read two numbers from each.
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbQuery.h"

#include <QSqlError>
#include <sqlite3.h>

namespace {
// Blanks and semicolons only: the text held a single statement.
bool onlyBlanks(const char* tail, const char* end) {
    for (; tail && tail < end; ++tail)
        if (*tail != ';' && !QChar::isSpace(uchar(*tail))) return false;
    return true;
}
}  // namespace

void DbQuery::forEachIntPair(const std::function<bool(qint64, qint64)>& sink) {
    close();
    if (!connection_ || !connection_->ensureOpen()) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    if (!params_.isEmpty()) throw DbError(QStringLiteral("Príkaz s parametrami sa takto nečíta."));
    connection_->noteStatement(sql_, params_);

    if (connection_->engine() == Engine::Embedded) {
        sqlite3* db = connection_->sqliteHandle();
        if (!stmt_ || preparedSql_ != sql_) {
            releaseStatement();
            const QByteArray text = sql_.toUtf8();
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, &tail) != SQLITE_OK || !stmt_ ||
                !onlyBlanks(tail, text.constData() + text.size())) {
                const QString error = QString::fromUtf8(sqlite3_errmsg(db));
                releaseStatement();
                throw DbError(error);
            }
            preparedSql_ = sql_;
            preparedHash_ = StatementCache::hashOf(sql_);
        }
        sqlite3_reset(stmt_);
        const bool two = sqlite3_column_count(stmt_) >= 2;
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
            if (!sink(sqlite3_column_int64(stmt_, 0), two ? sqlite3_column_int64(stmt_, 1) : 0)) {
                rc = SQLITE_DONE;
                break;
            }
        if (rc != SQLITE_DONE) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(db));
            releaseStatement();
            throw DbError(error);
        }
        sqlite3_reset(stmt_);  // holds no lock while it waits for its next run
        return;
    }

    QSqlQuery& q = prepared(sql_);
    if (!q.exec()) {
        const QString text = q.lastError().text();
        releaseStatement();
        throw DbError(text.isEmpty() ? QStringLiteral("Príkaz zlyhal.") : text);
    }
    while (q.next())
        if (!sink(q.value(0).toLongLong(), q.value(1).toLongLong())) break;
    const QSqlError error = q.lastError();
    // One open result per connection on SQL Server: finish it before the next statement.
    q.finish();
    if (error.isValid()) {
        releaseStatement();
        throw DbError(error.text());
    }
}
