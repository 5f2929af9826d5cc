#include "db/DbError.h"

#include <QSqlError>

DbError DbError::fromSql(const QSqlError& error, const QString& fallback) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.driverText().trimmed();
    if (text.isEmpty()) text = fallback;
    // SQL Server's number says which error it was (547 a conflicting reference, 2627 a duplicate
    // key, ...); the driver reports 0 for its own errors such as a time-out.
    const QString number = error.nativeErrorCode().trimmed();
    if (!number.isEmpty() && number != QLatin1String("0"))
        text += QStringLiteral(" (chyba %1)").arg(number);
    return DbError(text);
}
