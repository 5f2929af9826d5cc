/*
 * Runs one SQL command on a raw ODBC statement in a worker thread while the calling thread waits
 * and passes progress to a callback. The caller first turns the parameters into buffers, then
 * starts the worker, which binds them, executes and steps through the results. The two meet in one
 * mutex-guarded record: the worker writes percentage, errors and completion, the caller waits on
 * its condition variable. Errors are only collected there; the caller throws them as one DbError
 * after joining the worker.
 */
#include "db/LongStatement.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/OdbcCalls.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The type name is compared first because the variant's storage is then read directly as a handle,
// with no conversion. A missing driver or another type gives null.
SQLHANDLE connectionHandle(const DbConnection& connection) {
    const QSqlDriver* driver = connection.database().driver();
    const QVariant h = driver ? driver->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "void*") != 0 && qstrcmp(h.typeName(), "SQLHANDLE") != 0))
        return nullptr;
    return *static_cast<SQLHANDLE const*>(h.data());
}

// What the worker shares with the waiting thread.
struct Shared {
    std::mutex m;
    std::condition_variable changed;
    bool done = false;
    int percent = -1;
    QStringList errors;
    // Keeps the first non-zero native number; later records add only their text.
    int number = 0;
    QString sqlState;
};

// Reads the diagnostic records of the last call: informational ones (class 01) as progress,
// the others as the error.
void readDiagnostics(SQLHANDLE stmt, Shared& s) {
    // ODBC numbers diagnostic records from 1; the first call that does not succeed ends the list.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(odbc::getDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, text, sizeof text, &length)))
            break;
        const QString message = QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
        std::lock_guard<std::mutex> lock(s.m);
        if (state[0] == '0' && state[1] == '1') {
            const int p = percentOfMessage(message);
            if (p >= 0) s.percent = p;
            continue;
        }
        s.errors << message;
        if (s.number == 0) s.number = native;
        if (s.sqlState.isEmpty()) s.sqlState = QString::fromLatin1(reinterpret_cast<const char*>(state));
    }
    s.changed.notify_all();
}

// One bound value as ODBC takes it; the buffer lives as long as the statement runs.
struct Bound {
    QByteArray bytes;
    // Doubles as the ODBC indicator: SQL_NULL_DATA for NULL, otherwise the byte count of a text.
    // It stays 0 for an integer, whose size ODBC knows from its C type.
    SQLLEN length = 0;
    SQLBIGINT integer = 0;
};

// Adds the general text only when the driver gave no error of its own.
void fail(Shared& s, const QString& text) {
    std::lock_guard<std::mutex> lock(s.m);
    if (s.errors.isEmpty()) s.errors << text;
}

// Binding stores addresses, not values: `values` must be neither resized nor destroyed until the
// statement has run.
void execute(SQLHANDLE dbc, const QByteArray& text, std::vector<Bound>& values, const QList<bool>& isText,
             int timeoutSeconds, Shared& s) {
    SQLHANDLE stmt = nullptr;
    if (!SQL_SUCCEEDED(odbc::allocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
        fail(s, QStringLiteral("Príkaz sa nedá pripraviť."));
        return;
    }
    odbc::setStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds > 0 ? timeoutSeconds : 0)), 0);
    bool ok = true;
    for (size_t i = 0; i < values.size() && ok; ++i) {
        Bound& b = values[i];
        const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
        SQLRETURN r;
        // NULL is carried by the indicator alone, so no buffer is passed. Texts travel as their
        // raw UTF-16 bytes; an empty one still declares a column size of 1, with an indicator of
        // 0.
        if (b.length == SQL_NULL_DATA)
            r = odbc::bindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.length);
        else if (isText.value(int(i)))
            r = odbc::bindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, SQLULEN(qMax<qsizetype>(1, b.bytes.size())), 0,
                                 b.bytes.data(), SQLLEN(b.bytes.size()), &b.length);
        else
            r = odbc::bindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0, &b.length);
        if (!SQL_SUCCEEDED(r)) {
            readDiagnostics(stmt, s);
            fail(s, QStringLiteral("Príkaz sa nedá pripraviť."));
            ok = false;
        }
    }
    if (ok) {
        SQLRETURN r = odbc::execDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQLINTEGER(text.size()));
        // Diagnostics belong to the last call on the handle, so they are read before moreResults
        // replaces them.
        if (r != SQL_NO_DATA) readDiagnostics(stmt, s);
        // Read to the last result: closing the statement earlier cancels the rest on the server.
        while (r != SQL_NO_DATA && r != SQL_INVALID_HANDLE) {
            // An error without any record must still leave a text, since the caller judges success
            // by the error list alone.
            if (r == SQL_ERROR) {
                std::lock_guard<std::mutex> lock(s.m);
                if (s.errors.isEmpty()) s.errors << QStringLiteral("Príkaz zlyhal.");
            }
            r = odbc::moreResults(stmt);
            // Called before the lock below is taken: readDiagnostics locks the same non-recursive
            // mutex.
            if (r != SQL_NO_DATA) readDiagnostics(stmt, s);
            // A lost link or a cancelled statement has nothing more to read.
            std::lock_guard<std::mutex> lock(s.m);
            if (s.sqlState.startsWith(QLatin1String("08")) || s.sqlState == QLatin1String("HYT00") ||
                s.sqlState == QLatin1String("S1T00"))
                break;
        }
    }
    odbc::freeHandle(SQL_HANDLE_STMT, stmt);
}

}  // namespace

// The pattern is not anchored, so text around it does not matter: "40 percent processed." gives
// 40.
int percentOfMessage(const QString& message) {
    static const QRegularExpression re(QStringLiteral("(\\d{1,3}) percent processed"));
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void runLongStatement(DbConnection& connection, const QString& sql, const QVariantList& params,
                      int timeoutSeconds, const std::function<void(const LongStatementState&)>& tick) {
    if (!connection.ensureOpen()) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    connection.noteStatement(sql, params);
    SQLHANDLE dbc = connectionHandle(connection);
    if (!dbc) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    // Reached here, on this thread, before the worker makes its calls.
    if (!odbc::available()) throw DbError(QStringLiteral("Správca ovládačov ODBC (libodbc.so.2) sa nedá načítať."));

    QList<bool> isText;
    // Only a QString counts as text; any other non-null value is bound as a 64-bit integer.
    for (const QVariant& v : params) isText << (v.typeId() == QMetaType::QString);
    QList<int> order;
    // `order` gives, for each placeholder, the index of its parameter: with {1, 0} the first
    // placeholder takes params[1]. Values and text flags are therefore rebuilt in placeholder
    // order.
    const QByteArray text = connection.dialect().withTextPlaceholders(sql, isText, &order).toUtf8();
    std::vector<Bound> values(size_t(order.size()));
    QList<bool> boundText;
    for (int i = 0; i < order.size(); ++i) {
        const QVariant v = params.value(order[i]);
        Bound& b = values[size_t(i)];
        boundText << isText.value(order[i]);
        // Tested before the type, as a null variant can still have the type QString.
        if (v.isNull()) {
            b.length = SQL_NULL_DATA;
        } else if (boundText.last()) {
            const QString s = v.toString();
            // Two bytes per UTF-16 unit, so "abc" gives 6. The bytes are copied because `s` ends
            // with this block.
            b.bytes = QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            b.length = SQLLEN(b.bytes.size());
        } else {
            b.integer = v.toLongLong();
        }
    }

    Shared shared;
    QElapsedTimer clock;
    clock.start();
    // The lambda captures locals by reference, which holds because this function joins the thread
    // before they go. `done` is set after execute has freed its statement.
    std::thread worker([&] {
        execute(dbc, text, values, boundText, timeoutSeconds, shared);
        std::lock_guard<std::mutex> lock(shared.m);
        shared.done = true;
        shared.changed.notify_all();
    });
    int shownPercent = -1;
    for (;;) {
        LongStatementState state;
        bool done;
        {
            std::unique_lock<std::mutex> lock(shared.m);
            // Wakes at completion, at a new percentage, or after 250 ms so the elapsed time keeps
            // moving. The lock ends with this block, so a slow callback does not hold up the
            // worker.
            shared.changed.wait_for(lock, std::chrono::milliseconds(250),
                                    [&] { return shared.done || shared.percent != shownPercent; });
            done = shared.done;
            state.percent = shownPercent = shared.percent;
        }
        // Completion is checked before the callback, so a command that ends before the first
        // wake-up never calls it.
        if (done) break;
        state.elapsedMs = clock.elapsed();
        if (tick) tick(state);
    }
    // After the join no other thread touches `shared`, so it is read below without the lock.
    worker.join();
    if (shared.errors.isEmpty()) return;
    QString message = shared.errors.join(QLatin1Char(' '));
    if (shared.number != 0) message += QStringLiteral(" (chyba %1)").arg(shared.number);
    const DbError error(message, shared.number, shared.sqlState);
    connection.statementFailed(error);
    throw error;
}
