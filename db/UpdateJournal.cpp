#include "db/UpdateJournal.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/OperationScope.h"

#include <sqlite3.h>

namespace {

// The journal's own statements go straight to the engine: they are bookkeeping of the
// connection, not statements of the operation, and must not count or be recorded as such.
sqlite3_stmt* prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        throw DbError(text);
    }
    return st;
}

}  // namespace

UpdateJournal::UpdateJournal(DbConnection& connection)
    : connection_(connection), active_(connection.engine() == Engine::Embedded && connection.sqliteHandle()) {}

UpdateJournal::~UpdateJournal() = default;

void UpdateJournal::watch(const QString& table, const QString& column) {
    sqlite3* db = connection_.sqliteHandle();
    if (!active_ || !db) return;
    for (const Column& c : watched_)
        if (c.table == table && c.column == column) return;
    Column kept{table, column, {}};
    sqlite3_stmt* st = prepare(db, QStringLiteral("SELECT rowid, ") + column + QStringLiteral(" FROM main.") + table);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        kept.values.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                               sqlite3_column_type(st, 1) == SQLITE_NULL});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    watched_.push_back(std::move(kept));
}

bool UpdateJournal::restore() {
    sqlite3* db = connection_.sqliteHandle();
    if (!active_ || !db) return false;
    if (watched_.empty()) return true;
    try {
        OperationScope scope(connection_);  // the file's identity is checked as it begins
        for (const Column& c : watched_) {
            sqlite3_stmt* st = prepare(db, QStringLiteral("UPDATE main.") + c.table + QStringLiteral(" SET ") + c.column +
                                               QStringLiteral(" = ?1 WHERE rowid = ?2 AND ") + c.column +
                                               QStringLiteral(" IS NOT ?1"));
            for (const Value& v : c.values) {
                if (v.null)
                    sqlite3_bind_null(st, 1);
                else
                    sqlite3_bind_int64(st, 1, v.value);
                sqlite3_bind_int64(st, 2, v.rowid);
                const int rc = sqlite3_step(st);
                sqlite3_reset(st);
                if (rc != SQLITE_DONE) {
                    sqlite3_finalize(st);
                    return false;  // the scope rolls back
                }
            }
            sqlite3_finalize(st);
        }
        if (!scope.commit()) return false;
    } catch (const DbError&) {
        return false;
    }
    watched_.clear();
    return true;
}
