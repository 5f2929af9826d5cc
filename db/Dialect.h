#pragma once
// The few statements that are not common SQL to both engines. For SQL Server the texts are the
// system's own; the embedded engine gets working equivalents. Everything else is one text.
#include <QString>
#include <QList>
#include <QStringList>

enum class Engine { SqlServer, Embedded };

class Dialect {
public:
    explicit Dialect(Engine engine = Engine::SqlServer) : engine_(engine) {}
    Engine engine() const { return engine_; }

    // "SELECT TOP 1 <columns> <rest>" (a whole statement or a subquery body without parentheses).
    QString selectTop1(const QString& columns, const QString& rest) const;
    // String concatenation of SQL expressions: "a + b" on SQL Server, "a || b" embedded.
    QString concat(const QStringList& parts) const;
    // Lists the parameter tables of a BKD: one row per table, its name in column NAME.
    QString listParamTables() const;
    // A text expression in an ORDER BY the module writes: sorted as SQL Server's Slovak_CI_AS
    // sorts (c < č < d, h < ch < i, case ignored). The embedded engine names the collation its
    // connections register (kSlovakCollation); SQL Server sorts by the column's own collation.
    QString orderText(const QString& expression) const;
    static constexpr const char* kSlovakCollation = "DM_SK";

    // SQL Server: the statement as it is sent when the bound values marked in `text` are texts
    // bound as their UTF-16LE bytes. Each such placeholder becomes CAST(? AS nvarchar(max)), so
    // the server reads the bytes as Unicode whatever its code page; in a statement whose values
    // must be variables (BACKUP, RESTORE, EXEC) they are declared first and named instead. The
    // embedded engine, and a statement without texts, keep their text. `order` is then the
    // index of the bound value each '?' of the new text takes, in the order of the text.
    QString withTextPlaceholders(const QString& sql, const QList<bool>& text, QList<int>* order = nullptr) const;

    // Names the server side knows; the embedded engine answers them itself.
    static QString versionProcedure() { return QStringLiteral("rx_popis_BD;1"); }
    static QString versionParameter() { return QStringLiteral("@STRUKTURA"); }
    static QString truncateProcedure() { return QStringLiteral("RX_TRUNC"); }
    // Bound: database name, file path, backup set name.
    static QString backupDatabase();
    // Bound: file path. Checks the backup set without restoring it; run before every restore so
    // that a damaged backup never replaces a database.
    static QString verifyBackup();
    // Bound: database name, file path.
    static QString restoreDatabase();
    // Bound: the login name. Run in this order after a restore.
    static QStringList reattachUser();

private:
    Engine engine_;
};
