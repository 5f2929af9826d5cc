#include "db/DbError.h"

#include "db/OdbcCalls.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>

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
    QString sqlState;
    if (SQLHANDLE stmt = odbcStatement(query)) {
        for (SQLSMALLINT i = 1;; ++i) {
            SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
            SQLINTEGER native = 0;
            SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
            SQLSMALLINT length = 0;
            const SQLRETURN r = odbc::getDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, text, sizeof text, &length);
            if (!SQL_SUCCEEDED(r)) break;
            // Class 01 holds the warnings and the server's informational messages.
            if (state[0] == '0' && state[1] == '1') continue;
            errors << QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
            if (number == 0) number = native;
            if (sqlState.isEmpty()) sqlState = QString::fromLatin1(reinterpret_cast<const char*>(state));
        }
    }
    QString text = errors.join(QLatin1Char(' '));
    if (text.isEmpty()) {
        const QSqlError e = query.lastError();
        text = e.databaseText().trimmed();
        if (text.isEmpty()) text = e.driverText().trimmed();
    }
    if (sqlState.isEmpty()) {
        // A failed fetch leaves no record to read here; FreeTDS's own texts of a lost link
        // (20017, 20004, 20006) still say what happened.
        static const char* const lost[] = {"Unexpected EOF from the server", "Read from the server failed",
                                           "Write to the server failed", "Communication link failure"};
        for (const char* l : lost)
            if (text.contains(QLatin1String(l))) sqlState = QStringLiteral("08S01");
    }
    if (text.isEmpty()) text = fallback;
    // SQL Server's number says which error it was (547 a conflicting reference, 2627 a duplicate
    // key, ...); the driver reports 0 for its own errors such as a time-out.
    if (number != 0) text += QStringLiteral(" (chyba %1)").arg(number);
    return DbError(text, int(number), sqlState);
}

bool DbError::linkLost() const {
    // 08S01 communication link failure, 08S02 the server went away, HYT00 a time-out: FreeTDS
    // has cancelled the statement and what the connection's transaction holds is not known.
    // FreeTDS gives the time-out its ODBC 2 name S1T00 under Qt.
    return sqlState_ == QLatin1String("08S01") || sqlState_ == QLatin1String("08S02") ||
           sqlState_ == QLatin1String("HYT00") || sqlState_ == QLatin1String("S1T00");
}

QString DbError::embeddedText(const QString& engineText, const QString& databaseName) {
    // SQLite's fixed texts of SQLITE_CORRUPT and SQLITE_NOTADB.
    if (!engineText.contains(QLatin1String("database disk image is malformed")) &&
        !engineText.contains(QLatin1String("file is not a database")))
        return engineText;
    return QStringLiteral("Databáza ") + databaseName + QStringLiteral(" je poškodená; obnovte ju zo zálohy. (") +
           engineText + QLatin1Char(')');
}
