/*
 * Builds the statement texts that differ between the two engines, choosing by engine_ wherever
 * both have a form. The backup, restore and user texts are fixed and exist for SQL Server alone.
 * Their '?' marks pass through withTextPlaceholders, which finds the real placeholders, rewrites
 * those bound as text and reports which bound value each remaining '?' takes. Nothing here runs a
 * statement or keeps state between calls.
 */
#include "db/Dialect.h"

// The embedded form puts LIMIT after everything in rest, so rest must not end with a semicolon or
// a LIMIT of its own.
QString Dialect::selectTop1(const QString& columns, const QString& rest) const {
    if (engine_ == Engine::SqlServer) return "SELECT TOP 1 " + columns + ' ' + rest;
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

// The embedded text fails to prepare on a connection where the collation has not been registered.
QString Dialect::orderText(const QString& expression) const {
    if (engine_ == Engine::SqlServer) return expression;
    return expression + QStringLiteral(" COLLATE ") + QLatin1String(kSlovakCollation);
}

namespace {
// The positions of the '?' placeholders of a text, outside quotes, brackets and comments.
QList<int> placeholderPositions(const QString& sql) {
    QList<int> out;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const QChar close = c == '[' ? QChar(']') : c;
            // A doubled closing character is an escaped one and is skipped as a pair: in 'a''?'
            // the scan runs on to the last quote, so the '?' is not counted. An unclosed quote
            // ends the scan.
            int j = i + 1;
            while (j < n && !(sql[j] == close && !(j + 1 < n && sql[j + 1] == close))) j += sql[j] == close ? 2 : 1;
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int j = int(sql.indexOf(QLatin1Char('\n'), i));
            i = j < 0 ? n : j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = j < 0 ? n : j + 1;
        } else if (c == '?') {
            out << i;
        }
    }
    return out;
}

// Statements whose arguments T-SQL takes only as constants or variables, never as expressions.
bool wantsVariables(const QString& sql) {
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("BACKUP") || head == QLatin1String("RESTORE") || head == QLatin1String("EXEC") ||
           head == QLatin1String("EXECUTE");
}
}  // namespace

QString Dialect::withTextPlaceholders(const QString& sql, const QList<bool>& text, QList<int>* order) const {
    const QList<int> at = placeholderPositions(sql);
    QList<int> declared, inline_;
    if (engine_ != Engine::SqlServer || !text.contains(true)) {
        if (order)
            for (int k = 0; k < at.size(); ++k) *order << k;
        return sql;
    }
    const bool variables = wantsVariables(sql);
    QString out, declarations;
    int from = 0;
    for (int k = 0; k < at.size(); ++k) {
        out += sql.mid(from, at[k] - from);
        from = at[k] + 1;
        // A placeholder beyond the end of the flag list counts as not text.
        if (k >= text.size() || !text[k]) {
            out += QLatin1Char('?');
            inline_ << k;
        } else if (!variables) {
            out += QStringLiteral("CAST(? AS nvarchar(max))");
            inline_ << k;
        } else {
            const QString name = QStringLiteral("@dm_t%1").arg(k + 1);
            declarations += QStringLiteral("DECLARE ") + name + QStringLiteral(" nvarchar(4000) = CAST(? AS nvarchar(4000)); ");
            out += name;
            declared << k;
        }
    }
    out += sql.mid(from);
    // The declarations stand in front of the statement, so their values come first. "EXEC p ?, ?"
    // with only the second marked as text becomes "DECLARE @dm_t2 … CAST(? …); EXEC p ?, @dm_t2",
    // and order is {1, 0}.
    if (order) *order = declared + inline_;
    return declarations + out;
}

QString Dialect::backupDatabase() {
    return QStringLiteral(
        "BACKUP DATABASE ? TO DISK = ? WITH INIT, NOUNLOAD, NAME = ?, NOSKIP, STATS = 10, NOFORMAT");
}

QString Dialect::verifyBackup() { return QStringLiteral("RESTORE VERIFYONLY FROM DISK = ?"); }

QString Dialect::restoreDatabase() {
    return QStringLiteral("RESTORE DATABASE ? FROM DISK = ? WITH REPLACE");
}

// Each statement takes the login name as its own single bound value. The user must exist before it
// can be added to the role.
QStringList Dialect::reattachUser() {
    return {QStringLiteral("EXEC sp_dropuser ?"), QStringLiteral("EXEC sp_grantdbaccess ?"),
            QStringLiteral("EXEC sp_addrolemember 'db_owner', ?")};
}
