// The structure of the databases: the embedded engine's files and the SQL Server scripts.
#include "tools/demo/DemoData.h"
#include "store/schema/Schema.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/SqlFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// One table as either engine defines it. Columns stay in declaration order and key columns in key
// order, and both are compared as lists, so a swapped pair counts as a difference.
struct Table {
    std::vector<std::pair<QString, QString>> columns;  // name, normalised type
    QStringList primaryKey;
};
using Tables = std::map<QString, Table>;

// Brings the type spellings of both engines to one form: "INTEGER" gives "int" and "NUMERIC(10,
// 2)" gives "numeric(10,2)". Only a type that is integer as a whole is renamed.
QString normalType(QString t) {
    t = t.trimmed().toLower().remove(QLatin1Char(' '));
    return t == QLatin1String("integer") ? QStringLiteral("int") : t;
}

// Splits at commas outside parentheses.
QStringList splitTop(const QString& body) {
    QStringList out;
    int depth = 0;
    QString cur;
    for (QChar ch : body) {
        if (ch == QLatin1Char('(')) ++depth;
        if (ch == QLatin1Char(')')) --depth;
        if (ch == QLatin1Char(',') && depth == 0) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // No comma follows the last item, so it is added here; a blank remainder gives no item.
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

// The names between the first opening and the last closing parenthesis: "CONSTRAINT PK_T PRIMARY
// KEY (A, B)" gives A and B. The item must have a pair of parentheses.
QStringList parenList(const QString& item) {
    const int open = item.indexOf(QLatin1Char('(')), close = item.lastIndexOf(QLatin1Char(')'));
    QStringList out;
    for (const QString& c : item.mid(open + 1, close - open - 1).split(QLatin1Char(','))) out << c.trimmed();
    return out;
}

struct Script {
    Tables tables;
    QStringList objectNames;  // tables, indexes, constraints, procedures
    QString text;
};

// With DM_SOURCE_DIR unset the directory is empty, and the path then counts from the working
// directory.
QString sourceFile(const QString& relative) {
    return QDir(QString::fromLocal8Bit(qgetenv("DM_SOURCE_DIR"))).filePath(relative);
}

// A file that cannot be opened reads as empty text, so callers must treat empty as a failure.
// Without the Text flag line endings stay as stored, and a script with other line endings compares
// as different.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Reads a script by its layout, not as real SQL. A table body ends at the first line that starts
// with ");", so parentheses within a column do no harm. A column's type is its second word and
// must be written without spaces. A primary key is taken only from a CONSTRAINT item of its own,
// not from a column's line.
Script parseScript(const QString& text) {
    Script s;
    s.text = text;
    static const QRegularExpression create(QStringLiteral(R"(CREATE TABLE (\w+) \((.*?)\n\);)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (auto it = create.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        Table t;
        for (const QString& item : splitTop(m.captured(2))) {
            const QStringList words = item.split(QRegularExpression(QStringLiteral("\\s+")));
            if (words[0] == QLatin1String("CONSTRAINT")) {
                s.objectNames << words[1];
                if (item.contains(QLatin1String("PRIMARY KEY"))) t.primaryKey = parenList(item);
                continue;
            }
            t.columns.emplace_back(words[0], normalType(words[1]));
            // A constraint within a column's line, as in "A int CONSTRAINT DF_A DEFAULT 0": the
            // word is found at 2 and the name taken from 3. Without one the index is -1.
            const int c = words.indexOf(QStringLiteral("CONSTRAINT"));
            if (c > 0) s.objectNames << words[c + 1];
        }
        s.objectNames << m.captured(1);
        s.tables[m.captured(1)] = t;
    }
    static const QRegularExpression other(QStringLiteral(R"(CREATE (?:INDEX|PROCEDURE) (\w+))"));
    for (auto it = other.globalMatch(text); it.hasNext();) s.objectNames << it.next().captured(1);
    return s;
}

// The same picture of an embedded database, taken from SQLite's catalogue. Views have another type
// there and are left out.
Tables sqliteTables(const SqlFile& f) {
    Tables out;
    for (const auto& r : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString name = r[0].toString();
        Table t;
        std::vector<std::pair<int, QString>> pk;
        for (const auto& c : f.rows(QStringLiteral("PRAGMA table_info(%1)").arg(name))) {
            t.columns.emplace_back(c[1].toString(), normalType(c[2].toString()));
            // Field 5 of table_info is the column's place in the primary key, counted from 1, or 0
            // outside it. Sorting by it restores the key's order: for columns A, B with key (B, A)
            // the pairs (2, A), (1, B) become B, A.
            if (c[5].toInt() > 0) pk.emplace_back(c[5].toInt(), c[1].toString());
        }
        std::sort(pk.begin(), pk.end());
        for (const auto& p : pk) t.primaryKey << p.second;
        out[name] = t;
    }
    return out;
}

// The script as the definitions generate it now, not the checked-in file that readText gives; an
// unknown name gives empty text.
QString scriptText(const QString& name) {
    for (const auto& [file, text] : demo::schemaScripts())
        if (file == name) return text;
    return {};
}

}  // namespace

TEST(Schema, CreationSetsStructureVersionAndWal) {
    QTemporaryDir dir;
    struct Case {
        const char* file;
        // A plain function pointer, so the lambda that wraps createBkdSchema must stay without
        // captures.
        void (*create)(QSqlDatabase&);
        int version;
    } cases[] = {
        {"BDS.sqlite", schema::createBdsSchema, 3},
        {"BKD.sqlite", [](QSqlDatabase& db) { schema::createBkdSchema(db); }, 4},
        {"PREVODY.sqlite", schema::createPrevodySchema, 1},
        {"BOD.sqlite", schema::createSmallSchema, 1},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            c.create(db);
            db.close();
        }
        // Must come after the block above: Qt wants no QSqlDatabase handle left when a connection
        // is removed. The name is free again for the next case.
        QSqlDatabase::removeDatabase(QStringLiteral("create"));
        // Read through a new connection, so both values are the ones kept in the file and not
        // settings of the connection that created it.
        SqlFile f(path);
        EXPECT_EQ(f.scalar(QStringLiteral("PRAGMA user_version")).toInt(), c.version) << c.file;
        EXPECT_EQ(f.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal")) << c.file;
    }
}

TEST(Schema, CreatingATableTwiceIsAnError) {
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("twice"));
        db.setDatabaseName(dir.filePath(QStringLiteral("x.sqlite")));
        ASSERT_TRUE(db.open());
        schema::createBkdSchema(db);
        EXPECT_THROW(schema::createParamTable(db, 1), std::exception);
        // Parameter tables have two digits in their names, as in PARAM_01, and 100 does not fit
        // that.
        EXPECT_THROW(schema::createParamTable(db, 100), std::exception);
        EXPECT_NO_THROW(schema::createParamTable(db, 21));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("twice"));
}

// The checked-in SQL Server scripts are what the definitions produce (regenerate them with
// datovy_modul_demo --tsql-schema sql/sqlserver and --tsql sql/sqlserver/demo_data.sql).
TEST(Schema, CheckedInScriptsAreCurrent) {
    // Compared with == inside EXPECT_TRUE, so a mismatch prints the file's name and not two whole
    // scripts.
    for (const auto& [file, text] : demo::schemaScripts())
        EXPECT_TRUE(readText(sourceFile(QStringLiteral("sql/sqlserver/") + file)) == text) << file.toStdString();
    EXPECT_TRUE(readText(sourceFile(QStringLiteral("sql/sqlserver/demo_data.sql"))) == demo::demoTsql())
        << "demo_data.sql";
}

// Every script stops before it creates anything in a database whose collation has no Slovak
// letters, and the demo creates its databases with the collation the check wants.
TEST(Schema, SqlServerScriptsRequireCodePage1250) {
    // Order is what counts: the collation test, then SET NOEXEC ON, and no CREATE before the test.
    // NOEXEC holds for the session, so batches after the next GO are not executed either, whereas
    // RETURN would end only its own batch.
    for (const auto& [file, text] : demo::schemaScripts()) {
        const int check = int(text.indexOf(QLatin1String("'CodePage')) <> 1250")));
        ASSERT_GE(check, 0) << file.toStdString();
        EXPECT_LT(check, text.indexOf(QLatin1String("CREATE "))) << file.toStdString();
        EXPECT_GT(text.indexOf(QLatin1String("SET NOEXEC ON;")), check) << file.toStdString();
    }
    const QString demo = demo::demoTsql();
    static const QRegularExpression create(QStringLiteral(R"(CREATE DATABASE \[\w+\]([^;]*);)"));
    int databases = 0;
    // The capture is everything between the bracketed name and the semicolon, with its leading
    // space, so a further option would fail too.
    for (auto it = create.globalMatch(demo); it.hasNext(); ++databases)
        EXPECT_EQ(it.next().captured(1), QStringLiteral(" COLLATE Slovak_CI_AS"));
    // Without the count the loop would pass on a text in which the pattern finds nothing.
    EXPECT_EQ(databases, 7);
}

TEST(Schema, EmbeddedAndSqlServerDefineTheSameTables) {
    const DemoFolder& demoFolder = DemoFolder::shared();
    struct Case {
        const char* database;
        std::vector<const char*> scripts;
    } cases[] = {
        {"BDS", {"schema_bds.sql"}},
        {"BKD_NOVA", {"schema_bkd.sql"}},
        {"BKD_DEMO", {"schema_bkd.sql", "schema_mutation_en.sql"}},
        {"PREVODY", {"schema_prevody.sql"}},
        {"BOD", {"schema_small.sql"}},
    };
    for (const Case& c : cases) {
        SqlFile f(demoFolder.database(QString::fromLatin1(c.database)));
        ASSERT_TRUE(f.isOpen());
        const Tables embedded = sqliteTables(f);
        Tables server;
        for (const char* s : c.scripts) {
            const QString text = readText(sourceFile(QStringLiteral("sql/sqlserver/") + QString::fromLatin1(s)));
            ASSERT_FALSE(text.isEmpty()) << s;
            // The loop's range is a member of the temporary Script, which keeps the whole Script
            // alive until the loop ends. Tables of several scripts are merged, as BKD_DEMO needs.
            for (const auto& t : parseScript(text).tables) server.insert(t);
        }
        // Equal sizes, and each embedded name found on the server side below, together mean the
        // same set of tables.
        ASSERT_EQ(embedded.size(), server.size()) << c.database;
        for (const auto& [name, t] : embedded) {
            ASSERT_TRUE(server.count(name)) << c.database << " " << name.toStdString();
            EXPECT_EQ(t.columns, server.at(name).columns) << name.toStdString();
            EXPECT_EQ(t.primaryKey, server.at(name).primaryKey) << name.toStdString();
        }
    }
}

// In LIKE 'PARAM_%' the underscore stands for any character, so an index or view called PARAMS
// would be listed among the parameter tables. Hence the rule covers objects of every type, in any
// letter case.
TEST(Schema, NoBkdObjectButTheParameterTablesBeginsWithParam) {
    SqlFile f(DemoFolder::shared().database(demo::kDemoBkdName));
    int paramTables = 0;
    for (const auto& r : f.rows(QStringLiteral("SELECT type, name FROM sqlite_master"))) {
        const QString name = r[1].toString();
        if (!name.toUpper().startsWith(QLatin1String("PARAM"))) continue;
        EXPECT_EQ(r[0].toString(), QStringLiteral("table")) << name.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^PARAM_\\d\\d$")).match(name).hasMatch()) << name.toStdString();
        ++paramTables;
    }
    EXPECT_EQ(paramTables, 4);
    // The tree's listing on the embedded engine goes through the SYSOBJECTS view.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM SYSOBJECTS WHERE NAME LIKE 'PARAM_%'")).toInt(), 4);

    const Script s = parseScript(scriptText(QStringLiteral("schema_bkd.sql")));
    for (const QString& name : s.objectNames) {
        if (!name.toUpper().startsWith(QLatin1String("PARAM"))) continue;
        // The name must also be that of a table: a constraint or index called PARAM_05 would fit
        // the pattern alone.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^PARAM_\\d\\d$")).match(name).hasMatch() && s.tables.count(name))
            << name.toStdString();
    }
}

TEST(Schema, EveryParameterTableIsIndexedByOwner) {
    SqlFile f(DemoFolder::shared().database(demo::kDemoBkdName));
    for (int t = 1; t <= 4; ++t) {
        const QString table = QStringLiteral("PARAM_0%1").arg(t);
        bool found = false;
        for (const auto& ix : f.rows(QStringLiteral("PRAGMA index_list(%1)").arg(table))) {
            const auto cols = f.rows(QStringLiteral("PRAGMA index_info(%1)").arg(ix[1].toString()));
            // Only the first column of the index counts: with ID_MAJ_PARAM in a later place SQLite
            // could not seek by it alone.
            if (!cols.empty() && cols[0][2].toString() == QLatin1String("ID_MAJ_PARAM")) found = true;
        }
        EXPECT_TRUE(found) << table.toStdString();
        // The children of a node are found through the index, not by a scan.
        const auto plan = f.rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE ID_MAJ_PARAM = 1").arg(table));
        ASSERT_FALSE(plan.empty());
        // Field 3 of the plan is its description, "SEARCH ... USING INDEX ..." for a lookup and
        // "SCAN ..." for a plain pass over the table.
        EXPECT_TRUE(plan[0][3].toString().contains(QLatin1String("INDEX"))) << plan[0][3].toString().toStdString();
    }
    const Script s = parseScript(scriptText(QStringLiteral("schema_bkd.sql")));
    // The parenthesis is left open in the searched text, so the index may have more columns after
    // ID_MAJ_PARAM.
    for (int t = 1; t <= 4; ++t)
        EXPECT_TRUE(s.text.contains(QStringLiteral("ON PARAM_0%1 (ID_MAJ_PARAM").arg(t))) << t;
}

TEST(Schema, SqlServerProcedures) {
    // Cuts one procedure out, up to the GO that ends its batch, so the checks for absent words do
    // not see the rest of the script. Empty means the script has no such procedure.
    auto procedure = [](const QString& text, const QString& name) {
        const int from = text.indexOf(QStringLiteral("CREATE PROCEDURE ") + name);
        return from < 0 ? QString() : text.mid(from, text.indexOf(QStringLiteral("\nGO"), from) - from);
    };
    // The same numbers as the user_version of the embedded files in
    // CreationSetsStructureVersionAndWal; a new structure version changes both.
    const struct {
        const char* script;
        int version;
    } versions[] = {{"schema_bds.sql", 3}, {"schema_bkd.sql", 4}};
    for (const auto& v : versions) {
        const QString p = procedure(scriptText(QString::fromLatin1(v.script)), QStringLiteral("rx_popis_BD"));
        ASSERT_FALSE(p.isEmpty()) << v.script;
        // The default of 0 lets a caller leave the output parameter out.
        EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("@STRUKTURA\\s+int\\s*=\\s*0\\s+OUTPUT")))) << v.script;
        EXPECT_TRUE(p.contains(QLatin1String("SET NOCOUNT ON;")));
        EXPECT_TRUE(p.contains(QStringLiteral("SET @STRUKTURA = %1;").arg(v.version)));
        EXPECT_FALSE(p.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) << "no result set";
    }
    const QString trunc = procedure(scriptText(QStringLiteral("schema_bkd.sql")), QStringLiteral("RX_TRUNC"));
    ASSERT_FALSE(trunc.isEmpty());
    // In T-SQL [_] is a literal underscore: PARAM_01 is matched, a name like PARAMS is not.
    EXPECT_TRUE(trunc.contains(QLatin1String("name LIKE N'PARAM[_]%' OR name LIKE N'HODN[_]%'")));
    EXPECT_TRUE(trunc.contains(QLatin1String("TRUNCATE TABLE")));
    EXPECT_TRUE(trunc.contains(QLatin1String("UPDATE OBJEKTY SET PARAM = NULL;")));
    EXPECT_FALSE(trunc.contains(QLatin1String("TYP_")));
    EXPECT_FALSE(trunc.contains(QLatin1String("DELETE")));
    EXPECT_TRUE(procedure(scriptText(QStringLiteral("schema_prevody.sql")), QStringLiteral("rx_popis_BD")).isEmpty());
}
