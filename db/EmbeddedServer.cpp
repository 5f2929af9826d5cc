#include "db/EmbeddedServer.h"

#include "db/ConnectionString.h"
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/OperationScope.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <filesystem>

namespace EmbeddedServer {
namespace {

QString normalized(const QString& sql) { return sql.simplified().toUpper(); }

void exec(QSqlDatabase db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw DbError(q.lastError().text());
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw DbError(q.lastError().text());
}

QString databaseFile(const DbConnection& c, const QString& name) {
    if (!connstr::isSafeDatabaseName(name, true))
        throw DbError(QStringLiteral("Neplatný názov databázy: ") + name);
    return QDir(c.folder()).filePath(name + QStringLiteral(".sqlite"));
}

// Attaches a file under a schema name for the length of one task.
class Attached {
public:
    Attached(QSqlDatabase db, const QString& file, const QString& schema) : db_(db), schema_(schema) {
        exec(db_, "ATTACH DATABASE ? AS " + schema_, {file});
    }
    ~Attached() {
        QSqlQuery q(db_);
        q.exec("DETACH DATABASE " + schema_);
    }

private:
    QSqlDatabase db_;
    QString schema_;
};

}  // namespace

bool handles(const QString& sql) {
    // Asked for every statement of the embedded engine: a look at the first letter settles
    // almost all of them without copying the text.
    const auto first = std::find_if(sql.cbegin(), sql.cend(), [](QChar c) { return !c.isSpace(); });
    if (first == sql.cend()) return false;
    const QChar letter = first->toUpper();
    if (letter != 'R' && letter != 'B' && letter != 'E') return false;
    const QString s = normalized(sql);
    return s == QStringLiteral("RX_TRUNC") || s.startsWith(QStringLiteral("BACKUP DATABASE ")) ||
           s.startsWith(QStringLiteral("RESTORE DATABASE ")) ||
           s.startsWith(QStringLiteral("EXEC SP_DROPUSER")) ||
           s.startsWith(QStringLiteral("EXEC SP_GRANTDBACCESS")) ||
           s.startsWith(QStringLiteral("EXEC SP_ADDROLEMEMBER"));
}

void run(DbConnection& connection, const QString& sql, const QVariantList& params) {
    const QString s = normalized(sql);
    if (s == QStringLiteral("RX_TRUNC")) return truncateBkd(connection);
    if (s.startsWith(QStringLiteral("BACKUP DATABASE ")) || s.startsWith(QStringLiteral("RESTORE DATABASE "))) {
        QString name, path;
        if (params.size() >= 2) {
            name = params[0].toString();
            path = params[1].toString();
        } else {
            // Typed in the SQL browser: BACKUP|RESTORE DATABASE name TO|FROM DISK = 'path' ...
            static const QRegularExpression literal(
                QStringLiteral("^\\s*(?:BACKUP|RESTORE)\\s+DATABASE\\s+\\[?([^\\s\\]]+)\\]?\\s+(?:TO|FROM)\\s+"
                               "DISK\\s*=\\s*N?'((?:[^']|'')*)'"),
                QRegularExpression::CaseInsensitiveOption);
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
        throw DbError(q.lastError().text());
    return q.value(0).toInt();
}

void truncateBkd(DbConnection& connection) {
    QSqlDatabase db = connection.database();
    QStringList tables;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                   "(name LIKE 'PARAM\\_%' ESCAPE '\\' OR name LIKE 'HODN\\_%' ESCAPE '\\')")))
            throw DbError(q.lastError().text());
        while (q.next()) tables << q.value(0).toString();
    }
    // All tables or none: inside the operation that asked for it, or in a transaction of its own.
    OperationScope scope(connection);
    for (const QString& t : tables) exec(db, "DELETE FROM \"" + t + '"');
    exec(db, QStringLiteral("UPDATE OBJEKTY SET PARAM = NULL"));
    if (!scope.commit()) throw DbError(QStringLiteral("Databázu sa nepodarilo premazať."));
}

void backupDatabase(DbConnection& connection, const QString& name, const QString& path) {
    const QString source = databaseFile(connection, name);
    if (!QFileInfo(source).isFile()) throw DbError(QStringLiteral("Databáza neexistuje: ") + name);
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("Súbor zálohy už existuje: ") + path);
    QSqlDatabase db = connection.database();
    Attached src(db, source, QStringLiteral("dm_zdroj"));
    exec(db, QStringLiteral("VACUUM dm_zdroj INTO ?"), {path});
}

void restoreDatabase(DbConnection& connection, const QString& name, const QString& path) {
    const QString target = databaseFile(connection, name);
    if (!QFileInfo(path).isFile()) throw DbError(QStringLiteral("Súbor zálohy neexistuje: ") + path);
    const QString temp = target + QStringLiteral(".obnova");
    QFile::remove(temp);
    QSqlDatabase db = connection.database();
    {
        Attached backup(db, path, QStringLiteral("dm_zaloha"));
        // A file that is not a database fails on its first read.
        exec(db, QStringLiteral("SELECT count(*) FROM dm_zaloha.sqlite_master"));
        exec(db, QStringLiteral("VACUUM dm_zaloha INTO ?"), {temp});
    }
    // The old database's journal must not be replayed onto the restored file.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    std::error_code ec;
    std::filesystem::rename(temp.toStdString(), target.toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        throw DbError(QString::fromStdString(ec.message()));
    }
}

}  // namespace EmbeddedServer
