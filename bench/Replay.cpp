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
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

[[noreturn]] void fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "replay %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
}

void replay(sqlite3* db, const QList<SentStatement>& sent, qsizetype from, qsizetype to, int64_t& sink) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, "begin");
    for (qsizetype k = from; k < to; ++k) {
        const QByteArray sql = sent[k].sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) fail(db, "prepare");
        for (int i = 0; i < sent[k].params.size(); ++i) bind(st, i + 1, sent[k].params[i]);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                sink += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : sqlite3_column_int64(st, c);
        }
        if (rc != SQLITE_DONE) fail(db, "step");
        sqlite3_finalize(st);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, "commit");
}

}  // namespace bench
