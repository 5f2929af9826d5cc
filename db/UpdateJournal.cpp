/*
 * Reads a whole column into a byte string of differences before it is changed, and can later write
 * those values back by rowid. watch() encodes and restore() decodes in the same row order with the
 * same running predecessors, so the two loops must change together. Both go straight to the
 * connection's SQLite handle and do nothing without it. A successful restore() empties the
 * journal; a failed one keeps it.
 */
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

// Differences of 64-bit numbers as LEB128 varints of their zigzag form (wrapping, so any pair of
// numbers has one).
void putDelta(QByteArray& out, int64_t value, int64_t previous) {
    // From 10 to 7 the difference is -3, zigzag 5, one byte; from 0 to 300 it is 300, zigzag 600,
    // stored as the two bytes D8 04.
    const int64_t d = int64_t(uint64_t(value) - uint64_t(previous));
    uint64_t z = (uint64_t(d) << 1) ^ uint64_t(d >> 63);
    while (z >= 0x80) {
        out.append(char(z | 0x80));
        z >>= 7;
    }
    out.append(char(z));
}

int64_t getDelta(const char*& p, int64_t previous) {
    uint64_t z = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = uint8_t(*p++);
        z |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    const int64_t d = int64_t(z >> 1) ^ -int64_t(z & 1);
    return int64_t(uint64_t(previous) + uint64_t(d));
}

}  // namespace

UpdateJournal::UpdateJournal(DbConnection& connection)
    : connection_(connection), active_(connection.engine() == Engine::Embedded && connection.sqliteHandle()) {}

UpdateJournal::~UpdateJournal() = default;

void UpdateJournal::watch(const QString& table, const QString& column) {
    sqlite3* db = connection_.sqliteHandle();
    if (!active_ || !db) return;
    // A column watched again keeps its first values: reading it after an UPDATE would record the
    // changed ones.
    for (const Column& c : watched_)
        if (c.table == table && c.column == column) return;
    Column kept{table, column, {}, 0};
    sqlite3_stmt* st = prepare(db, QStringLiteral("SELECT rowid, ") + column + QStringLiteral(" FROM main.") + table);
    int rc;
    int64_t rowid = 0, value = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int64_t r = sqlite3_column_int64(st, 0);
        putDelta(kept.values, r, rowid);
        rowid = r;
        const bool null = sqlite3_column_type(st, 1) == SQLITE_NULL;
        kept.values.append(char(null));
        // A NULL leaves the running value as it was, so the next number is a difference from the
        // last one that was not NULL; restore() does the same.
        if (!null) {
            const int64_t v = sqlite3_column_int64(st, 1);
            putDelta(kept.values, v, value);
            value = v;
        }
        ++kept.rows;
    }
    sqlite3_finalize(st);
    // The loop also ends on an error; a column read in part is not kept.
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
            // IS NOT compares NULL like an ordinary value, so a row that already holds the kept
            // value, NULL included, is not written. A row deleted since then matches nothing and
            // is no error.
            sqlite3_stmt* st = prepare(db, QStringLiteral("UPDATE main.") + c.table + QStringLiteral(" SET ") + c.column +
                                               QStringLiteral(" = ?1 WHERE rowid = ?2 AND ") + c.column +
                                               QStringLiteral(" IS NOT ?1"));
            const char* p = c.values.constData();
            int64_t rowid = 0, value = 0;
            for (size_t i = 0; i < c.rows; ++i) {
                rowid = getDelta(p, rowid);
                const bool null = *p++ != 0;
                if (null) {
                    sqlite3_bind_null(st, 1);
                } else {
                    value = getDelta(p, value);
                    sqlite3_bind_int64(st, 1, value);
                }
                sqlite3_bind_int64(st, 2, rowid);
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
