/*
 * Replays recorded statements through SQLite's C API. replayInterleaved merges two recordings by
 * their order numbers and passes each statement to send, which takes the prepared form from that
 * database's KeptStatements, binds the values, steps through the rows and resets it. A failed
 * prepare, step, begin or commit ends the process through fail.
 */
#include "Replay.h"

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace bench {

void bind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.isNull())
        sqlite3_bind_null(st, i);
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(st, i, v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(st, i, v.toDouble());
    else {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since t is gone before the statement is
        // stepped.
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

[[noreturn]] void fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "replay %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
}

KeptStatements::~KeptStatements() {
    for (const Entry& e : entries_) sqlite3_finalize(e.statement);
}

sqlite3_stmt* KeptStatements::statement(const QByteArray& sql) {
    for (Entry& e : entries_)
        if (e.sql == sql) {
            e.used = ++clock_;
            sqlite3_reset(e.statement);
            // Bindings survive a reset, so without this a parameter not bound again would keep its
            // previous value.
            sqlite3_clear_bindings(e.statement);
            return e.statement;
        }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) fail(db_, "prepare");
    if (entries_.size() >= 32) {
        // The smallest use number marks the entry unused for longest. Its statement is finalized
        // before the slot is overwritten, as Entry does not free it.
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->used < oldest->used) oldest = it;
        sqlite3_finalize(oldest->statement);
        *oldest = Entry{sql, st, ++clock_};
    } else {
        entries_.push_back(Entry{sql, st, ++clock_});
    }
    return st;
}

void send(sqlite3* db, KeptStatements& kept, const SentStatement& s, int64_t& sink) {
    sqlite3_stmt* st = kept.statement(s.sql.toUtf8());
    for (int i = 0; i < s.params.size(); ++i) bind(st, i + 1, s.params[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c)
            sink += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : sqlite3_column_int64(st, c);
    }
    if (rc != SQLITE_DONE) fail(db, "step");
    sqlite3_reset(st);
}

void replayInterleaved(sqlite3* a, const QList<SentStatement>& sentA, sqlite3* b, const QList<SentStatement>& sentB,
                       int64_t& sink) {
    KeptStatements keptA(a), keptB(b);
    if (sqlite3_exec(a, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(a, "begin");
    if (sqlite3_exec(b, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(b, "begin");
    qsizetype i = 0, j = 0;
    while (i < sentA.size() || j < sentB.size()) {
        // With orders 1, 4 in a and 2, 3 in b, the sequence is a1, b2, b3, a4. Equal orders send b
        // first, and once one list is used up the other runs to its end.
        if (j >= sentB.size() || (i < sentA.size() && sentA[i].order < sentB[j].order))
            send(a, keptA, sentA[i++], sink);
        else
            send(b, keptB, sentB[j++], sink);
    }
    if (sqlite3_exec(b, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail(b, "commit");
    if (sqlite3_exec(a, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail(a, "commit");
}

}  // namespace bench
