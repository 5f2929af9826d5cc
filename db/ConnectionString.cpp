/*
 * Looks up keys in connection strings by splitting them at semicolons, tells the engine from the
 * result, vets database names before they are appended to a prefix and braces login values for
 * ODBC.
 */
#include "db/ConnectionString.h"

#include <QStringList>

namespace connstr {

QString value(const QString& connectionString, const QString& key) {
    const QStringList pieces = connectionString.split(';');
    // The first match wins: "Folder=/a;Folder=/b" gives "/a". Pieces without '=' are skipped.
    for (const QString& piece : pieces) {
        const int eq = piece.indexOf('=');
        if (eq < 0) continue;
        if (piece.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return piece.mid(eq + 1);
    }
    return QString();
}

bool isEmbedded(const QString& connectionString) {
    return value(connectionString, QStringLiteral("Engine")).trimmed().compare(
               QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0;
}

bool isSafeDatabaseName(const QString& name, bool embedded) {
    if (name.isEmpty()) return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
        if (c == ';' || c == '=' || c == '{' || c == '}' || c == '\'' || c == '"') return false;
        if (embedded && (c == '/' || c == '\\')) return false;
    }
    if (embedded && (name == "." || name == "..")) return false;
    return true;
}

QString odbcBraced(const QString& value) {
    if (value.contains(QStringLiteral("};")) || value.endsWith('}')) return QString();
    // An empty value becomes "{}", not an empty text, so a login with only a user or only a
    // password still passes the caller's emptiness check.
    return '{' + value + '}';
}

}  // namespace connstr
