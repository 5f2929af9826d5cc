#include "tests/support/SqliteFixture.h"

#include "store/schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace fixture {
namespace {
void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in: " + sql);
    }
}
}  // namespace

void makeDatabase(const QString& folder, const QString& name, int userVersion,
                  const QStringList& statements) {
    const std::string file = QDir(folder).filePath(name + ".sqlite").toStdString();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + file);
    try {
        for (const QString& s : statements) run(db, s.toStdString());
        run(db, "PRAGMA user_version = " + std::to_string(userVersion));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

namespace {
QStringList statementsOf(const std::vector<schema::TableDef>& tables) {
    QStringList out;
    for (const schema::TableDef& t : tables) out << schema::sqliteStatements(t);
    return out;
}
}  // namespace

QStringList bdsSchema() { return statementsOf(schema::bdsTables()); }
QStringList bkdSchema() { return statementsOf(schema::bkdTables()); }

QStringList column(const QString& file, const QString& sql) {
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toStdString().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toStdString().c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("prepare");
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("<NULL>"));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

QStringList content(const QString& file) {
    QStringList out;
    const QStringList tables = column(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND"
                                                           " name NOT LIKE 'sqlite%' AND name NOT LIKE 'test%'"
                                                           " ORDER BY name"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toStdString().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open");
    for (const QString& t : tables) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = QStringLiteral("SELECT * FROM \"%1\"").arg(t).toStdString();
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("prepare " + sql);
        }
        QStringList rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString row = t;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* v = sqlite3_column_text(st, c);
                row += QLatin1Char('|') + (v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QStringLiteral("<NULL>"));
            }
            rows << row;
        }
        sqlite3_finalize(st);
        rows.sort();
        out << rows;
    }
    sqlite3_close(db);
    return out;
}

void failAtWrite(const QString& file, int k) {
    const QStringList tables = column(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND"
                                                           " name NOT LIKE 'sqlite%' AND name NOT LIKE 'test%'"));
    QStringList statements = {QStringLiteral("BEGIN"), QStringLiteral("DROP TABLE IF EXISTS test_zapisy"),
                              QStringLiteral("CREATE TABLE test_zapisy (n INTEGER, k INTEGER)"),
                              QStringLiteral("INSERT INTO test_zapisy VALUES (0, %1)").arg(k)};
    for (const QString& t : tables)
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"test_%1_%2\" BEFORE %2 ON \"%1\" BEGIN"
                                         " UPDATE test_zapisy SET n = n + 1;"
                                         " SELECT RAISE(ABORT, 'zlyhanie zapisu') WHERE (SELECT n = k FROM test_zapisy);"
                                         " END")
                              .arg(t, QLatin1String(op));
    statements << QStringLiteral("COMMIT");
    const QFileInfo info(file);
    const int version = column(file, QStringLiteral("PRAGMA user_version")).value(0).toInt();
    makeDatabase(info.absolutePath(), info.completeBaseName(), version, statements);
}

int writesCounted(const QString& file) { return column(file, QStringLiteral("SELECT n FROM test_zapisy")).value(0).toInt(); }

}  // namespace fixture

namespace fixture {

QStringList dump(const QString& file) {
    QStringList out;
    for (const QString& table : column(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        out << "table " + table;
        // Every column of a row joined into one text by SQLite itself.
        const QStringList columns = column(file, "SELECT name FROM pragma_table_info('" + table + "')");
        QStringList parts;
        for (const QString& c : columns) parts << "quote(\"" + c + "\")";
        out << column(file, "SELECT " + parts.join(" || '|' || ") + " FROM \"" + table + "\" ORDER BY rowid");
    }
    return out;
}

}  // namespace fixture
