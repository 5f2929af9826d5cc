#pragma once
// The embedded engine's stand-in for what the database server does itself: its procedures, the
// BACKUP and RESTORE statements. The module sends the same texts to both engines; on the
// embedded engine these few are answered here instead of by SQLite.
#include <QString>
#include <QVariantList>

class DbConnection;

namespace EmbeddedServer {

// True for a statement this stand-in answers (RX_TRUNC, BACKUP DATABASE, RESTORE VERIFYONLY,
// RESTORE DATABASE, the user procedures of a restore).
bool handles(const QString& sql);
// Runs it on the connection; throws DbError.
void run(DbConnection& connection, const QString& sql, const QVariantList& params);

// The structure version of the connected database (its user_version); throws DbError.
int structureVersion(DbConnection& connection);

// Empties every parameter and value table and clears the anchors of OBJEKTY, keeping the type
// tables and the OBJEKTY rows.
void truncateBkd(DbConnection& connection);
// Writes a complete, checked copy of the named database of the connection's folder to the path
// (or the next free number of a numbered backup name); an existing file is never overwritten.
void backupDatabase(DbConnection& connection, const QString& name, const QString& path);
// Replaces the named database of the folder by the backup file in one rename, once the copy has
// passed its checks and the connection's restore requirement; refused while any connection has
// the database open.
void restoreDatabase(DbConnection& connection, const QString& name, const QString& path);

}  // namespace EmbeddedServer
