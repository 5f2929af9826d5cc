/*
 * Makes small SQLite files, turns whole files into text lists for comparison and plants write
 * failures in them. All access goes through SqlFile, so each step opens and closes the file by
 * itself. The two comparisons differ: content() ignores row order and the test tables, while
 * dump() keeps row order and covers every table.
 */
#include "tests/support/SqliteFixture.h"

#include "store/schema/Schema.h"
#include "tests/support/SqlFile.h"

#include <QDir>
#include <QFileInfo>

namespace fixture {
void makeDatabase(const QString& folder, const QString& name, int userVersion,
                  const QStringList& statements) {
    // SqlFile::run() creates the file or adds to an existing one, and failAtWrite() relies on the
    // latter. The version goes last, so it is set only when all the statements succeeded.
    SqlFile(QDir(folder).filePath(name + ".sqlite"))
        .run(QStringList(statements) << QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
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

QStringList content(const QString& file) {
    const SqlFile f(file);
    QStringList out;
    const QStringList tables = f.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND"
                                                       " name NOT LIKE 'sqlite%' AND name NOT LIKE 'test%'"
                                                       " ORDER BY name"));
    for (const QString& t : tables) {
        // Every column of a row joined into one text by SQLite itself, NULL written as <NULL>.
        const QStringList columns = f.column("SELECT name FROM pragma_table_info('" + t + "')");
        // The table name comes first as an SQL literal: in table t the row (1, NULL) becomes
        // "t|1|<NULL>".
        QStringList parts{"'" + t + "'"};
        for (const QString& c : columns) parts << "coalesce(CAST(\"" + c + "\" AS TEXT), '<NULL>')";
        QStringList rows = f.column("SELECT " + parts.join(" || '|' || ") + " FROM \"" + t + "\"");
        // Sorted within the table, so the order of insertion makes no difference.
        rows.sort();
        out << rows;
    }
    return out;
}

// Each row about to be written adds 1 to n, and the trigger aborts when n reaches k. With k = 3
// two rows pass and the third fails; the abort also undoes what its statement added to n. With k =
// 0 it never fires, as n is at least 1 by the time of the comparison.
void failAtWrite(const QString& file, int k) {
    const QStringList tables = SqlFile(file).column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND"
                                                                    " name NOT LIKE 'sqlite%' AND name NOT LIKE 'test%'"));
    // A repeated call starts the counter again with the new k. The triggers already there are
    // kept, as they find the table by name.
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
    // makeDatabase() always writes a user_version, so the present one is read and handed back.
    const int version = SqlFile(file).value(QStringLiteral("PRAGMA user_version")).toInt();
    makeDatabase(info.absolutePath(), info.completeBaseName(), version, statements);
}

int writesCounted(const QString& file) { return SqlFile(file).value(QStringLiteral("SELECT n FROM test_zapisy")).toInt(); }

}  // namespace fixture

namespace fixture {

QStringList dump(const QString& file) {
    const SqlFile f(file);
    QStringList out;
    for (const QString& table : f.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        out << "table " + table;
        // Every column of a row joined into one text by SQLite itself.
        const QStringList columns = f.column("SELECT name FROM pragma_table_info('" + table + "')");
        QStringList parts;
        // quote() keeps types apart: the number 1 gives 1, the text gives '1', and NULL gives
        // NULL. Ordering by rowid means the table must have one.
        for (const QString& c : columns) parts << "quote(\"" + c + "\")";
        out << f.column("SELECT " + parts.join(" || '|' || ") + " FROM \"" + table + "\" ORDER BY rowid");
    }
    return out;
}

}  // namespace fixture
