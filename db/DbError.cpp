#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>
#include <sql.h>
#include <sqlext.h>

namespace {

// The ODBC statement handle of a query on SQL Server; null on any other driver.
SQLHANDLE odbcStatement(const QSqlQuery& query) {
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "void*") != 0 && qstrcmp(h.typeName(), "SQLHANDLE") != 0))
        return nullptr;
    return *static_cast<SQLHANDLE const*>(h.data());
}

}  // namespace

DbError DbError::fromQuery(const QSqlQuery& query, const QString& fallback) {
    // Qt joins every diagnostic record of the failed call into one text and keeps the number of
    // the last, which is often a message that came before the error (FreeTDS lists the errors
    // first). The records are read here one by one instead, while the call's are still there.
    QStringList errors;
    SQLINTEGER number = 0;
    if (SQLHANDLE stmt = odbcStatement(query)) {
        for (SQLSMALLINT i = 1;; ++i) {
            SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
            SQLINTEGER native = 0;
            SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
            SQLSMALLINT length = 0;
            const SQLRETURN r = SQLGetDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, text, sizeof text, &length);
            if (!SQL_SUCCEEDED(r)) break;
            // Class 01 holds the warnings and the server's informational messages.
            if (state[0] == '0' && state[1] == '1') continue;
            errors << QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
            if (number == 0) number = native;
        }
    }
    QString text = errors.join(QLatin1Char(' '));
    if (text.isEmpty()) {
        const QSqlError e = query.lastError();
        text = e.databaseText().trimmed();
        if (text.isEmpty()) text = e.driverText().trimmed();
    }
    if (text.isEmpty()) text = fallback;
    // SQL Server's number says which error it was (547 a conflicting reference, 2627 a duplicate
    // key, ...); the driver reports 0 for its own errors such as a time-out.
    if (number != 0) text += QStringLiteral(" (chyba %1)").arg(number);
    return DbError(text);
}
