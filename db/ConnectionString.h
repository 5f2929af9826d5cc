#pragma once
// Reading and checking the pieces of a connection string.
//
// Two engines are chosen by the string itself: "Engine=SQLite;Folder=/data;Database=" + name is the
// embedded engine (a folder of SQLite files plays the server); anything else is an ODBC connection
// string for SQL Server (e.g. "Driver={FreeTDS};Server=host;Port=1433;TDS_Version=7.4;
// ClientCharset=UTF-8;Database=" + name).
#include <QString>

namespace connstr {

// The value of a key ("Folder", "Database") of a "key=value;key=value" string; case-insensitive
// key, value as written. Empty when missing.
QString value(const QString& connectionString, const QString& key);

// True when the string selects the embedded engine.
bool isEmbedded(const QString& connectionString);

// A database name that can be appended to a connection-string prefix without changing what the
// string says: not empty, no ';', '=', '{', '}', quotes or control characters. On the embedded
// engine it is also a file name inside the folder: no '/', '\' and not "." or "..".
bool isSafeDatabaseName(const QString& name, bool embedded);

// ODBC's braced form of a login value: "{" + value + "}". FreeTDS ends a braced value at the first
// "}" followed by ";", so a value holding "};" (or ending in "}") cannot be passed and yields an
// empty text; callers refuse the open then.
QString odbcBraced(const QString& value);

}  // namespace connstr
