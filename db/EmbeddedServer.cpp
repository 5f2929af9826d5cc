#include "db/EmbeddedServer.h"

#include "db/ConnectionString.h"
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmbeddedBackup.h"
#include "db/OperationScope.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace EmbeddedServer {
namespace {

// Collapsed white space lets the prefixes below match text typed with line breaks or double
// spaces. The result serves only to recognise a statement: upper-casing would spoil a path.
QString normalized(const QString& sql) { return sql.simplified().toUpper(); }

// What the engine said (a trigger's text, a constraint), without the driver's words after it.
QString engineText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

void exec(QSqlDatabase db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw DbError(engineText(q.lastError()));
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw DbError(engineText(q.lastError()));
}

// The name becomes part of a file name, so it is checked before the path is built: ABC gives
// ABC.sqlite in the connection's folder.
QString databaseFile(const DbConnection& c, const QString& name) {
    if (!connstr::isSafeDatabaseName(name, true))
        throw DbError(QStringLiteral("Neplatný názov databázy: ") + name);
    return QDir(c.folder()).filePath(name + QStringLiteral(".sqlite"));
}

}  // namespace

bool handles(const QString& sql) {
    // Asked for every statement of the embedded engine: a look at the first letter settles
    // almost all of them without copying the text.
    const auto first = std::find_if(sql.cbegin(), sql.cend(), [](QChar c) { return !c.isSpace(); });
    // Empty or blank text ends here, before the end iterator could be dereferenced.
    if (first == sql.cend()) return false;
    const QChar letter = first->toUpper();
    // These letters cover every form listed below; a new statement with another initial must be
    // added here too, or it is never recognised.
    if (letter != 'R' && letter != 'B' && letter != 'E') return false;
    const QString s = normalized(sql);
    return s == QStringLiteral("RX_TRUNC") || s.startsWith(QStringLiteral("BACKUP DATABASE ")) ||
           s.startsWith(QStringLiteral("RESTORE DATABASE ")) || s.startsWith(QStringLiteral("RESTORE VERIFYONLY ")) ||
           s.startsWith(QStringLiteral("EXEC SP_DROPUSER")) ||
           s.startsWith(QStringLiteral("EXEC SP_GRANTDBACCESS")) ||
           s.startsWith(QStringLiteral("EXEC SP_ADDROLEMEMBER"));
}

// Text that matches no branch falls through to the end and does nothing without an error, so
// handles has to be asked first.
void run(DbConnection& connection, const QString& sql, const QVariantList& params) {
    const QString s = normalized(sql);
    if (s == QStringLiteral("RX_TRUNC")) return truncateBkd(connection);
    if (s.startsWith(QStringLiteral("RESTORE VERIFYONLY "))) {
        // On an empty list value(0) gives an invalid QVariant, hence an empty path, which the
        // literal then replaces.
        QString path = params.value(0).toString();
        if (params.isEmpty()) {
            // Typed in the SQL browser: RESTORE VERIFYONLY FROM DISK = 'path'
            static const QRegularExpression literal(
                QStringLiteral("^\\s*RESTORE\\s+VERIFYONLY\\s+FROM\\s+DISK\\s*=\\s*N?'((?:[^']|'')*)'"),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = literal.match(sql);
            if (!m.hasMatch()) throw DbError(QStringLiteral("Chýba súbor zálohy."));
            // A doubled quote stands for one inside an SQL literal: 'a''b.bak' becomes a'b.bak.
            path = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        }
        return embedded_backup::verify(path);
    }
    if (s.startsWith(QStringLiteral("BACKUP DATABASE ")) || s.startsWith(QStringLiteral("RESTORE DATABASE "))) {
        QString name, path;
        // The order is that of the Dialect texts, name before path; the third value of a backup,
        // its set name, is not used.
        if (params.size() >= 2) {
            name = params[0].toString();
            path = params[1].toString();
        } else {
            // Typed in the SQL browser: BACKUP|RESTORE DATABASE name TO|FROM DISK = 'path' ...
            static const QRegularExpression literal(
                QStringLiteral("^\\s*(?:BACKUP|RESTORE)\\s+DATABASE\\s+\\[?([^\\s\\]]+)\\]?\\s+(?:TO|FROM)\\s+"
                               "DISK\\s*=\\s*N?'((?:[^']|'')*)'"),
                QRegularExpression::CaseInsensitiveOption);
            // BACKUP DATABASE [ABC] TO DISK = '/z/ABC_1.bak' WITH INIT gives ABC and /z/ABC_1.bak.
            // The pattern has no end anchor, so trailing options are accepted and ignored.
            const QRegularExpressionMatch m = literal.match(sql);
            if (!m.hasMatch())
                throw DbError(QStringLiteral("Chýba názov databázy alebo súbor zálohy."));
            name = m.captured(1);
            path = m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
        }
        if (s.startsWith(QStringLiteral("BACKUP"))) return backupDatabase(connection, name, path);
        return restoreDatabase(connection, name, path);
    }
    // The embedded engine has no database users: re-attaching the login has nothing to do.
}

int structureVersion(DbConnection& connection) {
    QSqlQuery q(connection.database());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw DbError(engineText(q.lastError()));
    return q.value(0).toInt();
}

void truncateBkd(DbConnection& connection) {
    QSqlDatabase db = connection.database();
    QStringList tables;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                   "(name LIKE 'PARAM\\_%' ESCAPE '\\' OR name LIKE 'HODN\\_%' ESCAPE '\\')")))
            throw DbError(engineText(q.lastError()));
        while (q.next()) tables << q.value(0).toString();
    }
    // All tables or none: inside the operation that asked for it, or in a transaction of its own.
    OperationScope scope(connection);
    for (const QString& t : tables) exec(db, "DELETE FROM \"" + t + '"');
    exec(db, QStringLiteral("UPDATE OBJEKTY SET PARAM = NULL"));
    if (!scope.commit()) throw DbError(QStringLiteral("Databázu sa nepodarilo premazať."));
}

void backupDatabase(DbConnection& connection, const QString& name, const QString& path) {
    embedded_backup::backup(databaseFile(connection, name), path);
}

void restoreDatabase(DbConnection& connection, const QString& name, const QString& path) {
    // Taken first: a requirement never outlives the statement it was set for.
    const std::optional<RestoreRequirement> requirement = connection.takeRestoreRequirement();
    // Without a requirement the restore skips the table and version comparison but still checks
    // that the copy is a complete database.
    embedded_backup::restore(databaseFile(connection, name), path, requirement);
}

}  // namespace EmbeddedServer
