#pragma once
// Small SQLite files for tests of the database layer, made from statements (files of the
// project's schema, or files that are not, for faulty input), and comparisons of whole files.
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

// Every row of every table of a database file, as "table|value|value...", sorted: two files with
// the same content give the same list. Tables named test_... (the counter below) are left out.
QStringList content(const QString& file);

// Makes the k-th row written (inserted, updated or deleted, in any table) fail with an error,
// through triggers that count the rows; k = 0 only counts. writesCounted reads the count of what
// has been committed since.
void failAtWrite(const QString& file, int k);
int writesCounted(const QString& file);

// The connection-string prefix of the embedded engine for a folder.
inline QString embeddedPrefix(const QString& folder) {
    return QStringLiteral("Engine=SQLite;Folder=") + folder + QStringLiteral(";Database=");
}

}  // namespace fixture
