#include "db/DbQuery.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/EmbeddedServer.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

DbQuery::DbQuery(DbConnection* connection) { setConnection(connection); }

DbQuery::~DbQuery() {
    if (connection_) connection_->detach(this);
}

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
    values_.clear();
    rowCount_ = 0;
    row_ = 0;
}

void DbQuery::releaseStatement() {
    query_.reset();
    preparedSql_.clear();
}

void DbQuery::connectionGone() {
    releaseStatement();
    connection_ = nullptr;
}

QSqlQuery& DbQuery::prepared() {
    if (query_ && preparedSql_ == sql_) return *query_;
    query_ = std::make_unique<QSqlQuery>(connection_->database());
    query_->setForwardOnly(true);
    preparedSql_.clear();
    if (!query_->prepare(sql_)) {
        const QString text = query_->lastError().text();
        query_.reset();
        throw DbError(text.isEmpty() ? QStringLiteral("Príkaz sa nedá pripraviť.") : text);
    }
    preparedSql_ = sql_;
    // SQL Server: a bound time-out per statement, as the connection's command time-out says.
    if (connection_->engine() == Engine::SqlServer && connection_->commandTimeout() > 0) {
        const QVariant h = query_->result() ? query_->result()->handle() : QVariant();
        if (h.isValid() && qstrcmp(h.typeName(), "SQLHANDLE") == 0) {
            SQLHANDLE stmt = *static_cast<SQLHANDLE const*>(h.data());
            if (stmt)
                SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(SQLULEN(connection_->commandTimeout())), 0);
        }
    }
    return *query_;
}

void DbQuery::open() { run(true); }

void DbQuery::execSql() { run(false); }

void DbQuery::run(bool withRows) {
    close();
    if (!connection_ || !connection_->connected())
        throw DbError(QStringLiteral("Databáza nie je pripojená."));
    connection_->noteStatement(sql_, params_);

    if (connection_->engine() == Engine::Embedded && EmbeddedServer::handles(sql_)) {
        releaseStatement();
        EmbeddedServer::run(*connection_, sql_, params_);
        if (withRows) active_ = true;  // the server's commands return no rows
        return;
    }

    QSqlQuery& q = prepared();
    for (int i = 0; i < params_.size(); ++i) q.bindValue(i, params_[i]);
    if (!q.exec()) {
        const QString text = q.lastError().text();
        releaseStatement();
        throw DbError(text.isEmpty() ? QStringLiteral("Príkaz zlyhal.") : text);
    }
    if (withRows) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        for (int i = 0; i < n; ++i) names_ << rec.fieldName(i);
        while (q.next()) {
            for (int i = 0; i < n; ++i) values_.push_back(q.value(i));
            ++rowCount_;
        }
        if (q.lastError().isValid()) {
            const QString text = q.lastError().text();
            close();
            releaseStatement();
            throw DbError(text);
        }
        active_ = true;
    }
    // One open result per connection on SQL Server: finish it before the next statement.
    q.finish();
}

int DbQuery::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant DbQuery::field(int index) const {
    if (eof()) throw DbError(QStringLiteral("Nie je aktuálny riadok."));
    if (index < 0 || index >= names_.size())
        throw DbError(QStringLiteral("Neznámy stĺpec č. %1").arg(index));
    return values_[size_t(row_) * size_t(names_.size()) + size_t(index)];
}

QVariant DbQuery::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) throw DbError(QStringLiteral("Neznámy stĺpec: ") + name);
    return field(index);
}

namespace {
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
        if (sameValue(values_[size_t(r) * width + size_t(index)], value)) {
            row_ = r;
            return true;
        }
    }
    return false;
}
