#pragma once
// Small SQLite files for tests of the database layer, written straight through SQLite.
#include <QString>
#include <QStringList>

namespace fixture {

// Creates <folder>/<name>.sqlite with the given user_version after running the statements.
void makeDatabase(const QString& folder, const QString& name, int userVersion,
                  const QStringList& statements = {});
// The project's own CREATE statements of a system database and of a construction-data database.
QStringList bdsSchema();
QStringList bkdSchema();
// Every row of every table of a database file, as text, for comparing contents.
QStringList dump(const QString& file);
// Runs one SELECT on a database file and returns the first column of every row as text.
QStringList column(const QString& file, const QString& sql);

// The connection-string prefix of the embedded engine for a folder.
inline QString embeddedPrefix(const QString& folder) {
    return QStringLiteral("Engine=SQLite;Folder=") + folder + QStringLiteral(";Database=");
}

}  // namespace fixture
