/*
 * Builds SQL texts that depend on the engine or serve database administration. Row limit,
 * concatenation and table listing follow the object's engine, while the static backup, restore and
 * login texts are the same for both and leave their values as placeholders.
 */
#include "db/Dialect.h"

QString Dialect::selectTop1(const QString& columns, const QString& rest) const {
    if (engine_ == Engine::SqlServer) return "SELECT TOP 1 " + columns + ' ' + rest;
    // LIMIT closes the text, so an ORDER BY inside rest is applied before the cut to one row.
    return "SELECT " + columns + ' ' + rest + " LIMIT 1";
}

QString Dialect::concat(const QStringList& parts) const {
    return parts.join(engine_ == Engine::SqlServer ? QStringLiteral(" + ") : QStringLiteral(" || "));
}

QString Dialect::listParamTables() const {
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("SELECT * FROM SYSOBJECTS WHERE NAME LIKE 'PARAM_%'");
    return QStringLiteral(
        "SELECT name AS NAME FROM sqlite_master WHERE type = 'table' AND name LIKE 'PARAM_%'");
}

QString Dialect::backupDatabase() {
    return QStringLiteral(
        "BACKUP DATABASE ? TO DISK = ? WITH INIT, NOUNLOAD, NAME = ?, NOSKIP, STATS = 10, NOFORMAT");
}

QString Dialect::verifyBackup() { return QStringLiteral("RESTORE VERIFYONLY FROM DISK = ?"); }

QString Dialect::restoreDatabase() {
    return QStringLiteral("RESTORE DATABASE ? FROM DISK = ? WITH REPLACE");
}

QStringList Dialect::reattachUser() {
    return {QStringLiteral("EXEC sp_dropuser ?"), QStringLiteral("EXEC sp_grantdbaccess ?"),
            QStringLiteral("EXEC sp_addrolemember 'db_owner', ?")};
}
