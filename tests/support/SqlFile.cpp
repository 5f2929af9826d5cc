/*
 * Runs SQL on a file through SQLite's C interface, with a new connection for each call. Handle and
 * Statement own the connection and the prepared statement, and a null pointer in either marks a
 * failure that the SqlFile methods turn into an exception, an empty value or an error line. The
 * open mode differs by call: reading methods cannot create a file, run() can.
 */
#include "tests/support/SqlFile.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// One handle on the file for the length of a call.
enum class Open { Read, Write, Create };

class Handle {
public:
    Handle(const QString& path, Open mode) {
        const int flags = mode == Open::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                          : mode == Open::Write ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it must be closed as
            // well. The null set afterwards is what the callers test.
            sqlite3_close(h_);
            h_ = nullptr;
        }
    }
    ~Handle() { sqlite3_close(h_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return h_; }
    std::string error() const { return h_ ? sqlite3_errmsg(h_) : "cannot open"; }

private:
    sqlite3* h_ = nullptr;
};

// A prepared statement; null when it does not prepare.
class Statement {
public:
    Statement(const Handle& h, const QString& sql) {
        // After a failed open st_ simply stays null, so callers need only one check for both
        // failures. Only the first statement of the text is compiled.
        if (h.get()) sqlite3_prepare_v2(h.get(), sql.toUtf8().constData(), -1, &st_, nullptr);
    }
    // Each method declares its Statement after its Handle, so this runs first; sqlite3_close()
    // would refuse a connection that still has a live statement.
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
};

QVariant typed(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        // Passing the byte count keeps text with a zero byte inside at its full length.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return {};
    }
}

std::runtime_error failure(const Handle& h, const QString& sql) {
    return std::runtime_error(h.error() + " in: " + sql.toStdString());
}

}  // namespace

// SQLite looks into the file only at the first statement, so a file that is no database also
// counts as open here.
bool SqlFile::isOpen() const { return Handle(path_, Open::Read).get() != nullptr; }

QString SqlFile::tryRun(const QStringList& statements) const {
    try {
        run(statements);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void SqlFile::run(const QStringList& statements) const {
    // Leaves before opening, since Create mode could make a file where there was none.
    if (statements.isEmpty()) return;
    const Handle h(path_, Open::Create);
    if (!h.get()) throw std::runtime_error("cannot open " + path_.toStdString());
    // No transaction is added: what ran before a failing statement stays, unless the list brings
    // its own BEGIN, in which case closing the connection rolls it back.
    for (const QString& s : statements) {
        char* error = nullptr;
        if (sqlite3_exec(h.get(), s.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before being freed.
            const std::string text = std::string(error ? error : "?") + " in: " + s.toStdString();
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }
}

QVariant SqlFile::scalar(const QString& sql) const {
    const Handle h(path_, Open::Read);
    const Statement st(h, sql);
    if (!st.get() || sqlite3_step(st.get()) != SQLITE_ROW) return {};
    return typed(st.get(), 0);
}

std::vector<std::vector<QVariant>> SqlFile::rows(const QString& sql) const {
    const Handle h(path_, Open::Read);
    const Statement st(h, sql);
    if (!st.get()) throw failure(h, sql);
    std::vector<std::vector<QVariant>> out;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c) row.push_back(typed(st.get(), c));
        out.push_back(std::move(row));
    }
    // The loop ends on any code other than a row. Only SQLITE_DONE means that all rows were read;
    // a lock or an error midway must not pass for a shorter result.
    if (rc != SQLITE_DONE) throw failure(h, sql);
    return out;
}

QStringList SqlFile::column(const QString& sql) const {
    const Handle h(path_, Open::Read);
    if (!h.get()) throw std::runtime_error("open");
    const Statement st(h, sql);
    if (!st.get()) throw std::runtime_error("prepare");
    QStringList out;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.get(), 0);
        out << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("<NULL>"));
    }
    return out;
}

QStringList SqlFile::columnAsWriter(const QString& sql) const {
    const Handle h(path_, Open::Write);
    // Set before the statement is prepared, because preparing reads the schema and may already
    // meet a lock.
    if (h.get()) sqlite3_busy_timeout(h.get(), 5000);
    const Statement st(h, sql);
    if (!st.get()) return {"<" + QString::fromStdString(h.error()) + ">"};
    QStringList out;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return out;
}
