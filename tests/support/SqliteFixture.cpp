#include "tests/support/SqliteFixture.h"

#include "store/schema/Schema.h"

#include <QDir>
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
