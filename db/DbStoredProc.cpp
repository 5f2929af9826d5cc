#include "db/DbStoredProc.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmbeddedServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

void DbStoredProc::execProc() {
    if (!connection_ || !connection_->connected())
        throw DbError(QStringLiteral("Databáza nie je pripojená."));
    const QString versionParam = Dialect::versionParameter().toUpper();

    if (connection_->engine() == Engine::Embedded) {
        connection_->noteStatement(name_, {});
        if (name_.compare(Dialect::versionProcedure(), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("Neznáma procedúra: ") + name_);
        params_[versionParam] = EmbeddedServer::structureVersion(*connection_);
        return;
    }

    // EXEC name @P1 = ? OUTPUT, ... ; outputs come back after the procedure's result sets, so
    // the procedures called this way return no rows.
    QStringList args;
    QVariantList values;
    for (auto it = params_.cbegin(); it != params_.cend(); ++it) {
        args << it.key() + QStringLiteral(" = ? OUTPUT");
        values << it.value();
    }
    const QString sql = QStringLiteral("EXEC ") + name_ + (args.isEmpty() ? QString() : ' ' + args.join(", "));
    connection_->noteStatement(sql, values);
    QSqlQuery q(connection_->database());
    if (!q.prepare(sql)) throw DbError(q.lastError().text());
    // The check is a command like any other: a server that takes the login and then never
    // answers must not hold the module for ever.
    connection_->applyCommandTimeout(q);
    int i = 0;
    for (auto it = params_.cbegin(); it != params_.cend(); ++it, ++i) {
        // A typed value: the driver binds the output with the type it is given.
        bool isNumber = false;
        const int n = it.value().toInt(&isNumber);
        q.bindValue(i, isNumber ? QVariant(n) : it.value(), QSql::InOut);
    }
    if (!q.exec()) throw DbError(q.lastError().text());
    while (q.nextResult()) {}
    i = 0;
    for (auto it = params_.begin(); it != params_.end(); ++it, ++i) it.value() = q.boundValue(i);
}
