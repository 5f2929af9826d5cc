#include "db/DbQuery.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/EmbeddedServer.h"
#include "db/IntegerTypes.h"
#include "db/SpilledRows.h"

#include <QSqlError>
#include <QStringDecoder>
#include <QSqlRecord>
#include <sqlite3.h>

#include <algorithm>

DbQuery::DbQuery(DbConnection* connection) { setConnection(connection); }

DbQuery::~DbQuery() {
    // A prepared statement left behind keeps SQLite from closing the connection later: the
    // database would stay open (and its memory held) after the connection is closed.
    releaseStatement();
    if (connection_) connection_->detach(this);
}

// The old connection's statement is released before the pointer changes, because it cannot run on
// another connection. Setting the same connection again changes nothing, and an open result stays.
void DbQuery::setConnection(DbConnection* connection) {
    if (connection_ == connection) return;
    close();
    releaseStatement();
    if (connection_) connection_->detach(this);
    connection_ = connection;
    if (connection_) connection_->attach(this);
}

void DbQuery::close() {
    active_ = false;
    names_.clear();
    // A large result's buffer is given back; a small one is kept for the next run.
    if (values_.capacity() > 4096)
        std::vector<QVariant>().swap(values_);
    else
        values_.clear();
    invalidText_.clear();
    if (spilled_) spilled_->clear();
    heldRows_ = 0;
    heldBytes_ = 0;
    decoded_.clear();
    rowCount_ = 0;
    row_ = 0;
}

// Fetched rows are copies and stay readable afterwards. Clearing preparedSql_ forces the next run
// to prepare again, and a second call finds nothing left to free.
void DbQuery::releaseStatement() {
    query_.reset();
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    preparedSql_.clear();
}

void DbQuery::parkStatement() {
    // Reset after its last run, it holds no lock; its bound values go now, not when it is
    // reused or dropped.
    sqlite3_clear_bindings(stmt_);
    connection_->statements().park(preparedSql_, preparedHash_, stmt_);
    stmt_ = nullptr;
    preparedSql_.clear();
}

// Nulling the pointer keeps the destructor from detaching from a connection that is gone, and
// makes the next run throw as not connected.
void DbQuery::connectionGone() {
    releaseStatement();
    connection_ = nullptr;
}

QSqlQuery& DbQuery::prepared(const QString& text) {
    if (query_ && preparedSql_ == text) return *query_;
    if (!query_) {
        query_ = std::make_unique<QSqlQuery>(connection_->database());
        query_->setForwardOnly(true);
    }
    preparedSql_.clear();
    if (!query_->prepare(text)) {
        const DbError error = DbError::fromQuery(*query_, QStringLiteral("Príkaz sa nedá pripraviť."));
        query_.reset();
        throw error;
    }
    preparedSql_ = text;
    connection_->applyCommandTimeout(*query_);
    return *query_;
}

namespace {
// SQL Server: a text goes as its UTF-16LE bytes, which the statement casts to nvarchar
// (Dialect::withTextPlaceholders). Qt's ODBC driver binds a QString to FreeTDS as a narrow string
// in the database's code page, which refuses or loses every letter that page lacks; bytes pass
// unchanged. An empty text is an empty (not a null) value; a null text stays NULL.
QVariant unicodeBytes(const QVariant& v) {
    const QString s = v.toString();
    if (s.isNull()) return QVariant(QMetaType::fromType<QByteArray>());
    QByteArray bytes(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    if (bytes.isNull()) bytes = QByteArray("", 0);
    return QVariant(bytes);
}
}  // namespace

void DbQuery::open() { run(true); }

void DbQuery::execSql() { run(false); }

void DbQuery::run(bool withRows) {
    close();
    if (spill_ && !spilled_) spilled_ = std::make_unique<SpilledRows>();
    if (!spill_) spilled_.reset();
    if (!connection_ || !connection_->ensureOpen())
        throw DbError(QStringLiteral("Databáza nie je pripojená."));
    connection_->noteStatement(sql_, params_);

    if (connection_->engine() == Engine::Embedded && EmbeddedServer::handles(sql_)) {
        releaseStatement();
        EmbeddedServer::run(*connection_, sql_, params_);
        if (withRows) active_ = true;  // the server's commands return no rows
        return;
    }

    if (connection_->engine() == Engine::Embedded) return runEmbedded(withRows);

    QList<bool> isText;
    for (const QVariant& v : params_) isText << (v.typeId() == QMetaType::QString);
    QList<int> order;
    const QString text = connection_->dialect().withTextPlaceholders(sql_, isText, &order);
    // A failed statement tells the connection first: a lost link closes it, a deadlock ends its
    // scope (DbConnection::statementFailed).
    auto fail = [this](const DbError& error) {
        close();
        releaseStatement();
        if (connection_) connection_->statementFailed(error);
        return error;
    };
    QSqlQuery& q = prepared(text);
    for (int i = 0; i < order.size(); ++i) {
        const int k = order[i];
        const QVariant& v = k < params_.size() ? params_[k] : QVariant();
        q.bindValue(i, k < isText.size() && isText[k] ? unicodeBytes(v) : v);
    }
    if (!q.exec()) throw fail(DbError::fromQuery(q, QStringLiteral("Príkaz zlyhal.")));
    if (withRows) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        for (int i = 0; i < n; ++i) names_ << rec.fieldName(i);
        try {
            while (q.next()) {
                if (spilled_ && heldBytes_ >= kHeldBytes) {
                    for (int i = 0; i < n; ++i) spilled_->addValue(q.value(i));
                    spilled_->endRow();
                } else {
                    for (int i = 0; i < n; ++i) values_.push_back(q.value(i));
                    if (spilled_) held(n);
                }
                ++rowCount_;
            }
        } catch (const DbError& e) {  // the spilled rows' file failed
            throw fail(e);
        }
        if (q.lastError().isValid()) throw fail(DbError::fromQuery(q, QStringLiteral("Čítanie riadkov zlyhalo.")));
    }
    // The statement is read to its last result before it is closed: closing it earlier cancels
    // the rest on the server (the later steps of a backup, the statements a procedure runs after
    // a result set) while the module would report success, and one open result per connection
    // allows no next statement meanwhile. An error among the later results fails the statement.
    while (q.nextResult()) {}
    if (q.lastError().isValid()) throw fail(DbError::fromQuery(q, QStringLiteral("Príkaz zlyhal.")));
    if (withRows) active_ = true;
    q.finish();
}

namespace {
QString sqliteError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The engine hands back a text's bytes as stored: bytes that are not UTF-8 are decoded as U+FFFD
// and reported through invalid, so a caller can refuse them instead of storing the replacement.
QVariant sqliteValue(sqlite3_stmt* st, int i, bool& invalid) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
        case SQLITE_TEXT: {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8(QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                               sqlite3_column_bytes(st, i)));
            invalid = utf8.hasError();
            return QVariant(std::move(text));
        }
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                       sqlite3_column_bytes(st, i)));
        default: return QVariant();
    }
}

// True when the rest of a text holds another statement, not just blanks, semicolons or comments.
bool hasFurtherStatement(sqlite3* db, const char* tail, const char* end) {
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        // A tail that does not compile counts as a statement too. In "CREATE TABLE t(a); INSERT
        // INTO t VALUES(1)" the second part fails here merely because t does not exist yet.
        if (sqlite3_prepare_v2(db, tail, int(end - tail), &next, &rest) != SQLITE_OK) return true;
        if (next) {
            sqlite3_finalize(next);
            return true;
        }
        // No progress was made, so going on would loop forever.
        if (rest == tail) break;
        tail = rest;
    }
    return false;
}

// A row straight from the engine into the spilled rows: no value object per field.
void addSpilledRow(SpilledRows& rows, sqlite3_stmt* st, int n) {
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: rows.addInteger(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: rows.addReal(sqlite3_column_double(st, i)); break;
            case SQLITE_TEXT:
                rows.addUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
                break;
            case SQLITE_BLOB:
                rows.addBlob(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                break;
            default: rows.addNull(0);
        }
    }
    rows.endRow();
}

int bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (v.isNull()) return sqlite3_bind_null(st, index);
    if (v.typeId() == QMetaType::Bool || integertypes::isInteger(v.typeId()))
        return sqlite3_bind_int64(st, index, v.toLongLong());
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(st, index, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}
}  // namespace

void DbQuery::runEmbedded(bool withRows) {
    sqlite3* db = connection_->sqliteHandle();
    if (stmt_ && preparedSql_ != sql_) parkStatement();
    // The text's hash is worked out once: for taking the statement now and parking it after.
    const size_t hash = stmt_ ? preparedHash_ : StatementCache::hashOf(sql_);
    if (!stmt_ && (stmt_ = connection_->statements().take(sql_, hash))) preparedSql_ = sql_;
    if (!stmt_) {
        const QByteArray text = sql_.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, &tail) != SQLITE_OK) {
            const QString error = DbError::embeddedText(sqliteError(db), connection_->databaseName());
            releaseStatement();
            throw DbError(error);
        }
        if (!stmt_) return;  // only blanks or a comment: nothing to run
        // SQLite prepares the first statement of a text only: a second one would be dropped
        // without a word while the whole text is reported done.
        if (hasFurtherStatement(db, tail, text.constData() + text.size())) {
            releaseStatement();
            throw DbError(QStringLiteral("Viac príkazov naraz sa nedá vykonať."));
        }
        preparedSql_ = sql_;
    }
    preparedHash_ = hash;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    for (int i = 0; i < params_.size(); ++i) {
        if (bindValue(stmt_, i + 1, params_[i]) != SQLITE_OK) {
            const QString error = DbError::embeddedText(sqliteError(db), connection_->databaseName());
            releaseStatement();
            throw DbError(error);
        }
    }
    // The columns are read after the first step: a statement kept from an earlier run whose
    // table was changed since is prepared anew by that step, with the table's columns of now.
    int rc = sqlite3_step(stmt_);
    const int n = sqlite3_column_count(stmt_);
    if (withRows)
        for (int i = 0; i < n; ++i) names_ << QString::fromUtf8(sqlite3_column_name(stmt_, i));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt_)) {
        if (!withRows) continue;
        if (spilled_ && heldBytes_ >= kHeldBytes) {
            try {
                addSpilledRow(*spilled_, stmt_, n);
            } catch (const DbError&) {  // the spilled rows' file failed
                close();
                sqlite3_reset(stmt_);
                throw;
            }
            ++rowCount_;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            bool invalid = false;
            values_.push_back(sqliteValue(stmt_, i, invalid));
            if (invalid) invalidText_.push_back(values_.size() - 1);
        }
        if (spilled_) held(n);
        ++rowCount_;
    }
    if (rc != SQLITE_DONE) {
        const QString error = DbError::embeddedText(sqliteError(db), connection_->databaseName());
        close();
        releaseStatement();
        throw DbError(error);
    }
    // Done: the statement holds no lock while it waits for its next run.
    sqlite3_reset(stmt_);
    if (withRows) active_ = true;
}

// With columns "id" and "ID", asking for "ID" gives 1, whereas "Id" falls through to the second
// pass and gives 0. Among equal names the first wins.
int DbQuery::fieldIndex(const QString& name) const {
    // The exact name first: the callers name columns as the statement does, row after row.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return i;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void DbQuery::held(int n) {
    // A value object each, and a text's or bytes' own buffer.
    ++heldRows_;
    heldBytes_ += size_t(n) * sizeof(QVariant);
    for (auto v = values_.end() - n; v != values_.end(); ++v) {
        if (v->typeId() == QMetaType::QString)
            heldBytes_ += size_t(v->toString().size()) * 2;
        else if (v->typeId() == QMetaType::QByteArray)
            heldBytes_ += size_t(v->toByteArray().size());
    }
}

const QVariant& DbQuery::spilledValue(int index, bool* invalid) const {
    if (decoded_.size() != size_t(names_.size())) decoded_.assign(size_t(names_.size()), Decoded());
    Decoded& d = decoded_[size_t(index)];
    if (d.row != row_) {
        d.value = spilled_->value(row_ - heldRows_, index, &d.invalid);
        d.row = row_;
    }
    if (invalid) *invalid = d.invalid;
    return d.value;
}

bool DbQuery::invalidText(int index) const {
    if (spilledRow(row_) && !eof() && index >= 0 && index < names_.size()) {
        bool invalid = false;
        spilledValue(index, &invalid);
        return invalid;
    }
    if (invalidText_.empty() || eof() || index < 0 || index >= names_.size()) return false;
    const size_t place = size_t(row_) * size_t(names_.size()) + size_t(index);
    return std::binary_search(invalidText_.begin(), invalidText_.end(), place);
}

QVariant DbQuery::field(int index) const {
    if (eof()) throw DbError(QStringLiteral("Nie je aktuálny riadok."));
    if (index < 0 || index >= names_.size())
        throw DbError(QStringLiteral("Neznámy stĺpec č. %1").arg(index));
    if (spilledRow(row_)) return spilledValue(index, nullptr);
    return values_[size_t(row_) * size_t(names_.size()) + size_t(index)];
}

QVariant DbQuery::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) throw DbError(QStringLiteral("Neznámy stĺpec: ") + name);
    return field(index);
}

namespace {
// Two nulls are equal here, unlike in SQL. If either side is neither text nor bytes, both are
// tried as numbers, so 5 matches "5.0"; two texts "5" and "5.0" differ.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const auto typeA = a.typeId(), typeB = b.typeId();
    const bool numA = typeA != QMetaType::QString && typeA != QMetaType::QByteArray;
    const bool numB = typeB != QMetaType::QString && typeB != QMetaType::QByteArray;
    if (numA || numB) {
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x == y;
    }
    return a.toString() == b.toString();
}
}  // namespace

bool DbQuery::locate(const QString& column, const QVariant& value) {
    const int index = fieldIndex(column);
    if (index < 0 || !active_) return false;
    const size_t width = size_t(names_.size());
    for (int r = 0; r < rowCount_; ++r) {
        if (sameValue(spilledRow(r) ? spilled_->value(r - heldRows_, index) : values_[size_t(r) * width + size_t(index)],
                      value)) {
            row_ = r;
            return true;
        }
    }
    return false;
}
