#pragma once
// Backup files of the embedded engine, made so that a backup is complete or absent and a restore
// can never cost a database:
// - a backup is copied with SQLite's online backup API into a temporary file in the backup
//   folder, checked, flushed to disk (file, then folder) and only then published under its
//   numbered name without replacing anything;
// - a restore takes the database's sidecar lock exclusively (no connection has it open), copies
//   the backup beside the database, checks the copy, and swaps it in with one rename.
// Every failure throws DbError with the reason; nothing half-made is left under a final name.
#include "db/RestoreRequirement.h"

#include <QString>
#include <optional>

namespace embedded_backup {

// Writes a consistent copy of the database file to path. When path is a numbered backup name
// (…_n.bak) and that name is taken by the time the copy is complete, the next free number up to
// 1000 is used; any other existing path fails. Returns the path the backup was published under.
QString backup(const QString& databaseFile, const QString& path);

// RESTORE VERIFYONLY: the file is a complete SQLite database that passes PRAGMA quick_check and
// holds at least one schema object. Reads it without writing anything beside it.
void verify(const QString& backupFile);

// Replaces the database file by the backup, or leaves it exactly as it was. Refused while any
// connection has the database open.
void restore(const QString& databaseFile, const QString& backupFile,
             const std::optional<RestoreRequirement>& requirement);

// The temporary file of a restore of the database, removed by the next connection when the
// restore died.
inline QString restoreTempFile(const QString& databaseFile) { return databaseFile + QStringLiteral(".obnova"); }

}  // namespace embedded_backup
