#pragma once
// Whether the name of a database the user typed names the database already open on a
// connection. The database decides, not the text: on the embedded engine the name must lead to
// the same file (a link, or another name of the same file, counts); on SQL Server the server
// compares the names as it compares database names (its collation, usually case-insensitive).
#include <QString>

class DbConnection;

// `openName` is the name the connection was opened with; it is compared case-insensitively,
// blanks trimmed, only when a server cannot be asked.
bool namesOpenDatabase(DbConnection& open, const QString& openName, const QString& name);
