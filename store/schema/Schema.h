#pragma once
// The structure of every database the module works on, as data: the embedded engine's DDL and
// the SQL Server scripts are both produced from these definitions, so the two cannot differ.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

enum class ColType { Int, SmallInt, TinyInt, BigInt, Bit, Dec4, Dec2, Text };

struct Column {
    QString name;
    ColType type = ColType::Int;
    int length = 0;         // characters, text columns only
    bool notNull = false;
    QString defaultValue;   // SQL literal; empty for none
};

struct Index {
    QString name;           // never begins with "PARAM": the tree lists objects named PARAM_%
    QStringList columns;
};

struct TableDef {
    QString name;
    std::vector<Column> columns;
    QStringList primaryKey;
    std::vector<Index> indexes;

    int columnIndex(const QString& column) const;  // -1 when absent
    QStringList columnNames() const;
};

enum class DbKind { Bds, Bkd, Prevody, Small };

constexpr int kBdsVersion = 3;
constexpr int kBkdVersion = 4;
constexpr int kPrevodyVersion = 1;
constexpr int kSmallVersion = 1;
constexpr int kObjectRows = 102;      // OBJEKTY rows 1..102 of every new BKD
constexpr int kBaseParamTables = 4;   // PARAM_01..PARAM_04

int structureVersion(DbKind kind);

// Table definitions.
std::vector<TableDef> bdsTables();
TableDef paramTable(int number);                       // PARAM_nn, 1..99
std::vector<TableDef> bkdTables(int paramTables = kBaseParamTables);
std::vector<TableDef> mutationTables(const QString& suffix);  // e.g. "_EN": HODN_001_EN ...
std::vector<TableDef> prevodyTables();
std::vector<TableDef> smallTables();                   // BOD, BDU, BDZ
std::vector<TableDef> tablesOf(DbKind kind);           // the base set of a kind

// Mutation table names for a suffix, in MUTACIE column order:
// HODN_001, HODN_010, HODN_040, TYP_HODN, TYP_PARAM.
QStringList mutationTableNames(const QString& suffix);

// Embedded engine (SQLite): statements creating one table and its indexes.
QStringList sqliteStatements(const TableDef& table);
// Objects the embedded engine needs beyond the tables (the SYSOBJECTS view of a BKD).
QStringList sqliteExtras(DbKind kind);

// Creation on an open QSQLITE connection. Throw DbError with the engine's text on failure.
// Each sets the structure version (PRAGMA user_version) and the WAL journal; none inserts rows.
void createBdsSchema(QSqlDatabase& db);
void createBkdSchema(QSqlDatabase& db, int paramTables = kBaseParamTables);
void createParamTable(QSqlDatabase& db, int number);
void createMutationTables(QSqlDatabase& db, const QString& suffix);
void createPrevodySchema(QSqlDatabase& db);
void createSmallSchema(QSqlDatabase& db);
void createTables(QSqlDatabase& db, const std::vector<TableDef>& tables);

// SQL Server: one CREATE TABLE (and its CREATE INDEX statements).
QString tsqlTable(const TableDef& table);
// The procedures a database of the kind carries (rx_popis_BD, RX_TRUNC), batches ended by GO.
QString tsqlProcedures(DbKind kind);
// A whole schema script for the current database: tables, indexes, procedures.
QString tsqlSchema(DbKind kind, const std::vector<TableDef>& tables);
QString tsqlSchema(DbKind kind);

}  // namespace schema
