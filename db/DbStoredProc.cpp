#include "db/DbStoredProc.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmbeddedServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

void DbStoredProc::setParam(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    for (auto& [n, v] : params_)
        if (n == key) {
            v = value;
            return;
        }
    params_.append({key, value});
}

QVariant DbStoredProc::param(const QString& name) const {
    const QString key = name.toUpper();
    for (const auto& [n, v] : params_)
        if (n == key) return v;
    return QVariant();
}

void DbStoredProc::execProc() {
    if (!connection_ || !connection_->ensureOpen())
        throw DbError(QStringLiteral("Databáza nie je pripojená."));
    const QString versionParam = Dialect::versionParameter().toUpper();

    if (connection_->engine() == Engine::Embedded) {
        connection_->noteStatement(name_, {});
        if (name_.compare(Dialect::versionProcedure(), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("Neznáma procedúra: ") + name_);
        setParam(versionParam, EmbeddedServer::structureVersion(*connection_));
        return;
    }

    // The ODBC call escape: FreeTDS sends it as an RPC by the procedure's name, as SQL Server's
    // own clients call a procedure, with the parameters in the procedure's order. An EXEC text
    // would go out prepared (sp_prepexec), and FreeTDS takes every output value of that request
    // for its own statement handle: the version would never arrive.
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : params_) {
        marks << QStringLiteral("?");
        values << value;
    }
    const QString sql = QStringLiteral("{call ") + name_ + '(' + marks.join(',') + QStringLiteral(")}");
    connection_->noteStatement(sql, values);
    QSqlQuery q(connection_->database());
    // Forward-only: otherwise the driver would open a server cursor for the call.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError::fromQuery(q, QStringLiteral("Príkaz sa nedá pripraviť."));
    // The check is a command like any other: a server that takes the login and then never
    // answers must not hold the module for ever.
    connection_->applyCommandTimeout(q);
    for (int i = 0; i < params_.size(); ++i) {
        // A typed value: the driver binds the output with the type it is given.
        const QVariant& value = params_[i].second;
        bool isNumber = false;
        const int n = value.toInt(&isNumber);
        q.bindValue(i, isNumber ? QVariant(n) : value, QSql::InOut);
    }
    if (!q.exec()) {
        const DbError error = DbError::fromQuery(q, QStringLiteral("Príkaz zlyhal."));
        q = QSqlQuery();
        connection_->statementFailed(error);
        throw error;
    }
    // Outputs arrive after the procedure's last result; the end of the results and an error
    // among them both end the loop, and the error fails the call.
    while (q.nextResult()) {}
    if (q.lastError().isValid()) throw DbError::fromQuery(q, QStringLiteral("Príkaz zlyhal."));
    for (int i = 0; i < params_.size(); ++i) params_[i].second = q.boundValue(i);
}
