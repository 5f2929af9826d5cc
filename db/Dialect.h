#pragma once
// The few statements that are not common SQL to both engines. For SQL Server the texts are the
// system's own; the embedded engine gets working equivalents. Everything else is one text.
#include <QString>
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
