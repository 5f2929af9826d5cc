#pragma once
// A whole database held in memory: its tables (structure from Schema) and their rows. The demo
// is built as data sets and then written to the embedded engine or as a SQL Server script, so
// both carry the same rows.
#include "store/schema/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QTextStream>
#include <QVariant>
#include <map>
#include <vector>

namespace schema {

using Row = std::vector<QVariant>;

struct TableData {
    TableDef def;
    std::vector<Row> rows;

    int col(const QString& column) const;  // throws std::out_of_range for an unknown column
    const QVariant& get(const Row& row, const QString& column) const { return row[size_t(col(column))]; }
    void set(Row& row, const QString& column, const QVariant& value) const { row[size_t(col(column))] = value; }
    // Appends a row given as column/value pairs; columns not named are NULL.
    Row& add(std::initializer_list<std::pair<const char*, QVariant>> values);
    Row& addRow(Row row);  // all columns, in order
};

class DataSet {
public:
    DataSet() = default;
    DataSet(QString name, DbKind kind, std::vector<TableDef> tables);

    QString name;
    DbKind kind = DbKind::Small;

    void addTable(const TableDef& def);
    bool has(const QString& table) const;
    TableData& table(const QString& name);  // throws std::out_of_range for an unknown table
    const TableData& table(const QString& name) const;
    const std::vector<QString>& order() const { return order_; }
    size_t rowCount() const;

private:
    std::vector<QString> order_;  // creation order
    std::map<QString, TableData> tables_;
};

// Writes a data set into an empty SQLite database: structure, version, WAL, rows. One
// transaction. Throws DbError.
void writeSqlite(const DataSet& data, QSqlDatabase& db);
// Creates (or replaces, when replace is set) the file and writes the data set into it.
void writeSqliteFile(const DataSet& data, const QString& path);

// Replaces the rows of every table of the data set by those of the database file, in the order
// they were written. Throws DbError.
void readSqliteFile(DataSet& data, const QString& path);

// A SQL Server literal for a value (NULL, a number, N'text').
QString tsqlLiteral(const QVariant& value);
// The data set as a SQL Server script: create the database when missing, switch to it, create
// the tables and procedures, insert the rows.
void writeTsql(const DataSet& data, QTextStream& out);

}  // namespace schema
